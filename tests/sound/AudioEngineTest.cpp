// The audio library's core on short generated Ogg files: decoding, playing streams and
// samples, looping switched on during play, the volumes, refusals with their error codes,
// and handle 0.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audiolib/AudioEngine.h"
#include "audiolib/OggStream.h"

namespace {

// Reads the file in binary mode so that no byte is translated. A file that cannot be opened gives
// an empty vector instead of an error, which is why SetUp asserts that the stereo data is not
// empty.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string kStereo = std::string(SOUND_TEST_OGG_DIR) + "/tone_stereo.ogg"; // 0.5 s, 441 Hz
const std::string kMono = std::string(SOUND_TEST_OGG_DIR) + "/tone_mono.ogg";     // 0.25 s
// Used only to show that a file whose rate differs from the engine's 44100 is refused.
const std::string k22k = std::string(SOUND_TEST_OGG_DIR) + "/tone_22k.ogg";

// All frames of a file as the decoder gives them, widened to stereo.
std::vector<int16_t> DecodeAll(const std::vector<uint8_t>& bytes) {
    // This decodes without going through an engine, so the result is an independent reference for
    // what Render must put out at full volume.
    OggStream stream;
    EXPECT_EQ(stream.OpenMemory(bytes.data(), bytes.size()), kBassOk);
    std::vector<int16_t> frames;
    // Read counts in frames, not samples, so the buffer needs room for 512 samples of each
    // channel.
    std::vector<int16_t> chunk(512 * stream.Channels());
    // A read may give fewer than 512 frames, so only got frames are taken from the buffer. The
    // loop ends on a negative result as well as on 0.
    for (int got; (got = stream.Read(chunk.data(), 512)) > 0;) {
        for (int i = 0; i < got; ++i) {
            frames.push_back(chunk[i * stream.Channels()]);
            // Takes the last channel of the frame as the right side. For stereo that is i * 2 + 1;
            // for mono it is i * 1 + 0, the sample already stored as the left, so both sides come
            // out equal.
            frames.push_back(chunk[i * stream.Channels() + stream.Channels() - 1]);
        }
    }
    return frames;
}

// Root mean square over samples begin to end, end not included; the indices count samples, not
// frames. The sum is a double because the squares of 16-bit samples soon outgrow an int. An empty
// range gives 0.0 instead of a division by zero. Squares cannot cancel out, so a result of exactly
// 0.0 over a range that is not empty means that every sample in it is zero, which the silence
// checks rely on.
double Rms(const std::vector<int16_t>& samples, size_t begin, size_t end) {
    double sum = 0;
    for (size_t i = begin; i < end; ++i) sum += double(samples[i]) * samples[i];
    return end > begin ? std::sqrt(sum / double(end - begin)) : 0.0;
}

// Takes the place of the sound device. It never asks the engine for audio, so time moves only when
// a test calls Render, and the place in a stream is known to the frame. Set openResult before Init
// to make opening fail with that code.
struct FakeOutput : AudioOutput {
    int32_t openResult = kBassOk;
    int opens = 0, closes = 0;
    uint32_t rate = 0;
    int32_t Open(AudioEngine&, uint32_t r) override {
        ++opens;
        rate = r;
        return openResult;
    }
    void Close() override { ++closes; }
};

class AudioEngineTest : public ::testing::Test {
protected:
    FakeOutput output;
    // Must stay below output: members are constructed in the order they are declared, and the
    // engine is handed output when it is built.
    AudioEngine engine{output};
    std::vector<uint8_t> stereo = ReadBytes(kStereo);

    void SetUp() override {
        ASSERT_FALSE(stereo.empty());
        // The rate has to be that of the test files, because streams of another rate are refused.
        ASSERT_EQ(engine.Init(1, 44100), 1);
    }

    // Opens all the bytes from offset 0 as a stream in memory. A refusal gives handle 0, with the
    // reason left in engine.ErrorCode(). Callers keep the vector alive while the stream is in use.
    BassHandle StreamOf(const std::vector<uint8_t>& bytes, BassDword flags = 0) {
        return engine.CreateStream(true, bytes.data(), 0, bytes.size(), flags);
    }

    // A frame is a left and a right sample, so the result holds frames * 2 entries and frame n
    // starts at index 2 * n. Each call moves the playing channels on by that many frames, so the
    // renders within a test add up.
    std::vector<int16_t> Render(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        engine.Render(out.data(), frames);
        return out;
    }
};

TEST_F(AudioEngineTest, PlaysTheDecodedFramesExactlyAndStopsAtTheEnd) {
    std::vector<int16_t> reference = DecodeAll(stereo);
    const int frames = static_cast<int>(reference.size() / 2);
    // Half a second at 44100 Hz is 22050 frames; the tolerance allows the decoded length to be
    // slightly off.
    ASSERT_NEAR(frames, 22050, 64);
    BassHandle stream = StreamOf(stereo);
    ASSERT_NE(stream, 0u);
    // Creating a stream does not start it.
    EXPECT_EQ(engine.IsActive(stream), kBassActiveStopped);
    EXPECT_EQ(engine.Play(stream, true), 1);
    EXPECT_EQ(engine.IsActive(stream), kBassActivePlaying);
    // The extra 1000 frames carry one render across the end: the part before it must match the
    // reference sample for sample, and the part after it must be pure silence.
    std::vector<int16_t> out = Render(frames + 1000);
    EXPECT_TRUE(std::equal(reference.begin(), reference.end(), out.begin()));
    EXPECT_EQ(Rms(out, reference.size(), out.size()), 0.0);
    // Without this, a reference that was itself silent would pass the comparison above.
    EXPECT_GT(Rms(out, 0, reference.size()), 5000.0);
    EXPECT_EQ(engine.IsActive(stream), kBassActiveStopped);
}

TEST_F(AudioEngineTest, LoopSwitchedOnDuringPlayWrapsToTheFirstFrame) {
    std::vector<int16_t> reference = DecodeAll(stereo);
    const size_t frames = reference.size() / 2;
    BassHandle stream = StreamOf(stereo);
    engine.Play(stream, true);
    // The flag is set with the stream already 1000 frames in, so it has to take effect without a
    // restart.
    Render(1000);
    EXPECT_EQ(engine.SetFlags(stream, kBassSampleLoop), 1);
    // With 22050 frames in the stream, this render of 44100 reaches the end at frame 21050 and
    // again at 43100, and leaves the stream 1000 frames into its next pass.
    std::vector<int16_t> out = Render(static_cast<int>(2 * frames));
    // After the end (frames - 1000 into this render) the stream starts again from frame 0.
    const size_t wrap = (frames - 1000) * 2;
    // The offsets count samples, so 2000 of them are the first 1000 frames after the wrap.
    EXPECT_TRUE(std::equal(reference.begin(), reference.begin() + 2000, out.begin() + wrap));
    EXPECT_EQ(engine.IsActive(stream), kBassActivePlaying);
    // Switched off again: it plays out to the end and stops.
    engine.SetFlags(stream, 0);
    // The stream is already 1000 frames into a pass, so rendering one full length is enough to
    // reach the end.
    Render(static_cast<int>(frames));
    EXPECT_EQ(engine.IsActive(stream), kBassActiveStopped);
}

TEST_F(AudioEngineTest, LoopFlagAtCreationLoopsTooAndMonoFeedsBothSides) {
    std::vector<uint8_t> mono = ReadBytes(kMono);
    BassHandle stream = StreamOf(mono, kBassSampleLoop);
    ASSERT_NE(stream, 0u);
    engine.Play(stream, true);
    std::vector<int16_t> out = Render(44100); // four times the stream's length
    EXPECT_EQ(engine.IsActive(stream), kBassActivePlaying);
    // The last 2000 frames lie far beyond the first pass, so sound here shows that the data really
    // repeats and not just that the channel reports itself as playing.
    EXPECT_GT(Rms(out, out.size() - 4000, out.size()), 5000.0);
    for (size_t i = 0; i < out.size(); i += 2) ASSERT_EQ(out[i], out[i + 1]);
}

TEST_F(AudioEngineTest, VolumesScaleTheOutput) {
    // One row of settings with the gain expected from them. The three volumes are percentages that
    // multiply: 50, 50 and 50 give 0.5 * 0.5 * 0.5 = 0.125. Pan lowers only the side it moves away
    // from: 50 leaves the left at 0.5 and the right at 1.0, and -100 silences the right.
    struct Case {
        BassDword master, streams;
        int channel, pan;
        double left, right; // expected gain on each side
    };
    const Case cases[] = {
        {100, 100, 100, 0, 1.0, 1.0},  {40, 100, 100, 0, 0.4, 0.4},  {100, 70, 100, 0, 0.7, 0.7},
        {50, 50, 50, 0, 0.125, 0.125}, {100, 100, 100, 50, 0.5, 1.0}, {100, 100, 100, -100, 1.0, 0.0},
        {0, 100, 100, 0, 0.0, 0.0},
    };
    std::vector<int16_t> reference = DecodeAll(stereo);
    std::vector<int16_t> left, right;
    // 20000 samples are the first 10000 frames, the same stretch that each case renders, so the
    // levels can be compared directly.
    for (size_t i = 0; i < 20000; i += 2) {
        left.push_back(reference[i]);
        right.push_back(reference[i + 1]);
    }
    const double referenceLeft = Rms(left, 0, left.size()), referenceRight = Rms(right, 0, right.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.master << " " << c.streams << " " << c.channel << " " << c.pan);
        BassHandle stream = StreamOf(stereo);
        ASSERT_EQ(engine.SetVolume(c.master), 1);
        ASSERT_EQ(engine.SetConfig(kBassConfigGVolStream, c.streams), 1);
        ASSERT_EQ(engine.SetAttributes(stream, kBassKeepFrequency, c.channel, c.pan), 1);
        engine.Play(stream, true);
        std::vector<int16_t> out = Render(10000);
        std::vector<int16_t> outLeft, outRight;
        for (size_t i = 0; i < out.size(); i += 2) {
            outLeft.push_back(out[i]);
            outRight.push_back(out[i + 1]);
        }
        // Scaled samples have to become whole numbers again, so the levels are compared within a
        // small margin instead of sample by sample.
        EXPECT_NEAR(Rms(outLeft, 0, outLeft.size()), c.left * referenceLeft, 2.0);
        EXPECT_NEAR(Rms(outRight, 0, outRight.size()), c.right * referenceRight, 2.0);
        EXPECT_EQ(engine.GetVolume(), c.master);
        // Only 10000 of about 22050 frames have been played, so a stream left in place would still
        // sound in the next case's mix.
        engine.FreeStream(stream);
    }
}

TEST_F(AudioEngineTest, StoppedOutputIsSilentAndKeepsThePlace) {
    std::vector<int16_t> reference = DecodeAll(stereo);
    BassHandle stream = StreamOf(stereo);
    engine.Play(stream, true);
    Render(500);
    EXPECT_EQ(engine.Stop(), 1);
    // These frames must come out silent without moving the stream on.
    std::vector<int16_t> silent = Render(500);
    EXPECT_EQ(Rms(silent, 0, silent.size()), 0.0);
    EXPECT_EQ(engine.Start(), 1);
    std::vector<int16_t> out = Render(500);
    // Samples 1000 to 2000 are frames 500 to 1000, directly after the 500 played before Stop. Had
    // the stream run on while the output was stopped, it would now be at frame 1000.
    EXPECT_TRUE(std::equal(reference.begin() + 1000, reference.begin() + 2000, out.begin()));

    // A paused channel also keeps its place; Play without restart resumes it.
    EXPECT_EQ(engine.Pause(stream), 1);
    EXPECT_EQ(engine.IsActive(stream), kBassActivePaused);
    Render(500);
    // Pausing a channel that is already paused is refused, because it is not playing.
    EXPECT_EQ(engine.Pause(stream), 0);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorNotPlaying);
    engine.Play(stream, false);
    out = Render(500);
    // Two blocks of 500 frames have been heard so far, so playback resumes at frame 1000, which is
    // sample 2000.
    EXPECT_TRUE(std::equal(reference.begin() + 2000, reference.begin() + 3000, out.begin()));
}

TEST_F(AudioEngineTest, FreedStreamIsGoneFromTheMix) {
    BassHandle stream = StreamOf(stereo);
    engine.Play(stream, true);
    // The stream is freed in the middle of playing, without being stopped first.
    EXPECT_EQ(engine.FreeStream(stream), 1);
    std::vector<int16_t> out = Render(1000);
    EXPECT_EQ(Rms(out, 0, out.size()), 0.0);
    EXPECT_EQ(engine.Play(stream, true), 0);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorHandle);
    EXPECT_NE(StreamOf(stereo), stream); // a new stream never reuses a freed handle
}

TEST_F(AudioEngineTest, HandleZeroAndUnknownHandlesAreRefusedHarmlessly) {
    // 0 is what a refused creation returns, so a caller may well pass it on. Nothing is created in
    // this test, so 12345 cannot belong to a channel either.
    for (BassHandle handle : {0u, 12345u}) {
        SCOPED_TRACE(handle);
        // The answer for a bad handle is the same as for a stopped channel; only the error code
        // tells the two apart.
        EXPECT_EQ(engine.IsActive(handle), kBassActiveStopped);
        EXPECT_EQ(engine.ErrorCode(), kBassErrorHandle);
        EXPECT_EQ(engine.Play(handle, true), 0);
        EXPECT_EQ(engine.StopChannel(handle), 0);
        EXPECT_EQ(engine.Pause(handle), 0);
        EXPECT_EQ(engine.SetFlags(handle, kBassSampleLoop), 0);
        EXPECT_EQ(engine.SetAttributes(handle, -1, 50, 0), 0);
        // The handle is checked before the given code is reported, so the error below is the one
        // for the handle and not kBassErrorNo3D.
        EXPECT_EQ(engine.RefuseOn(handle, kBassErrorNo3D), 0);
        EXPECT_EQ(engine.ErrorCode(), kBassErrorHandle);
        EXPECT_EQ(engine.FreeStream(handle), 0);
        EXPECT_EQ(engine.ErrorCode(), kBassErrorHandle);
    }
}

TEST_F(AudioEngineTest, StreamsThatCannotBePlayedAreRefusedWithTheirCode) {
    std::vector<uint8_t> garbage(4096, 0x5A);
    std::vector<uint8_t> rate22k = ReadBytes(k22k);
    // Begins like a real Ogg file but ends before its headers are complete.
    std::vector<uint8_t> truncated(stereo.begin(), stereo.begin() + 100);
    // The memory field decides how file is read: as the address of the bytes when true, as a path
    // when false. The rows borrow their pointers from the vectors above. A length of 0 is refused
    // for memory but not for a file, so the missing file gets as far as the attempt to open it.
    struct Case {
        const char* what;
        bool memory;
        const void* file;
        BassQword length;
        int32_t error;
    };
    const Case cases[] = {
        {"garbage", true, garbage.data(), garbage.size(), kBassErrorFormat},
        {"truncated headers", true, truncated.data(), truncated.size(), kBassErrorFormat},
        {"another sample rate", true, rate22k.data(), rate22k.size(), kBassErrorFormat},
        {"no memory", true, nullptr, 100, kBassErrorIllegalParam},
        {"no length", true, stereo.data(), 0, kBassErrorIllegalParam},
        {"missing file", false, "/nonexistent/music.ogg", 0, kBassErrorFileOpen},
        {"no file name", false, nullptr, 0, kBassErrorIllegalParam},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine.CreateStream(c.memory, c.file, 0, c.length, 0), 0u);
        EXPECT_EQ(engine.ErrorCode(), c.error);
    }
}

TEST_F(AudioEngineTest, FileStreamsReadTheFileAtItsOffset) {
    BassHandle whole = engine.CreateStream(false, kStereo.c_str(), 0, 0, 0);
    ASSERT_NE(whole, 0u);
    engine.Play(whole, true);
    std::vector<int16_t> reference = DecodeAll(stereo);
    std::vector<int16_t> out = Render(2000);
    // 4000 samples are the 2000 frames just rendered.
    EXPECT_TRUE(std::equal(reference.begin(), reference.begin() + 4000, out.begin()));
    EXPECT_EQ(engine.CreateStream(false, kStereo.c_str(), stereo.size(), 0, 0), 0u); // offset at the end
    EXPECT_EQ(engine.ErrorCode(), kBassErrorFileOpen);
    // An offset at the end leaves nothing to read and counts as a failure to open. From byte 10
    // there is data, but it does not begin with an Ogg page, so the format is refused instead.
    EXPECT_EQ(engine.CreateStream(false, kStereo.c_str(), 10, 0, 0), 0u); // not at a page start
    EXPECT_EQ(engine.ErrorCode(), kBassErrorFormat);
}

TEST_F(AudioEngineTest, StreamTableHoldsItsCapacity) {
    std::vector<BassHandle> handles;
    // None of these streams is played: creating one is enough to take up a place.
    for (int i = 0; i < kMaxChannels; ++i) handles.push_back(StreamOf(stereo));
    for (BassHandle h : handles) ASSERT_NE(h, 0u);
    EXPECT_EQ(StreamOf(stereo), 0u);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorMemory);
    // Any index in range would do. Freeing a stream in the middle of the table must make room for
    // exactly this kind of new request.
    engine.FreeStream(handles[7]);
    EXPECT_NE(StreamOf(stereo), 0u);
}

TEST_F(AudioEngineTest, VolumeAndConfigRefuseValuesOutOfRange) {
    EXPECT_EQ(engine.SetVolume(101), 0);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorIllegalParam);
    // A refused value leaves the old volume in force, here the 100 that Init starts with.
    EXPECT_EQ(engine.GetVolume(), 100u);
    EXPECT_EQ(engine.SetConfig(kBassConfigGVolStream, 250), 0);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorIllegalParam);
    // An unknown option gives a different code from a known option with a bad value.
    EXPECT_EQ(engine.SetConfig(99, 1), 0);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorNotAvailable);
    // A frequency or volume of -1 and a pan of kBassKeepPan leave those settings as they are, so
    // each call below has just one value that can be refused.
    BassHandle stream = StreamOf(stereo);
    EXPECT_EQ(engine.SetAttributes(stream, 48000, -1, kBassKeepPan), 0); // no resampling
    EXPECT_EQ(engine.ErrorCode(), kBassErrorNotAvailable);
    EXPECT_EQ(engine.SetAttributes(stream, -1, 101, kBassKeepPan), 0);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorIllegalParam);
}

TEST_F(AudioEngineTest, SamplePlaybacksPlayTheDecodedFramesAtTheSampleVolume) {
    std::vector<int16_t> reference = DecodeAll(stereo);
    BassHandle sample = engine.LoadSample(true, stereo.data(), 0, static_cast<BassDword>(stereo.size()), 2, 0);
    ASSERT_NE(sample, 0u);
    BassSampleInfo info = {};
    ASSERT_EQ(engine.GetSampleInfo(sample, &info), 1);
    EXPECT_EQ(info.frequency, 44100u);
    EXPECT_EQ(info.volume, 100u);
    // The length is in bytes of decoded 16-bit stereo, not the size of the Ogg data: 22050 frames
    // would make 22050 * 2 * 2 = 88200.
    EXPECT_EQ(info.length, reference.size() * sizeof(int16_t));
    EXPECT_EQ(info.maxPlaybacks, 2u);

    // A sample is not played by its own handle; each playback is a channel with a handle of its
    // own, and it starts out stopped.
    BassHandle channel = engine.SampleChannel(sample, false);
    ASSERT_NE(channel, 0u);
    EXPECT_EQ(engine.IsActive(channel), kBassActiveStopped);
    engine.Play(channel, true);
    std::vector<int16_t> out = Render(static_cast<int>(reference.size() / 2) + 100);
    EXPECT_TRUE(std::equal(reference.begin(), reference.end(), out.begin()));
    EXPECT_EQ(engine.IsActive(channel), kBassActiveStopped);

    // The sample volume applies to sample playbacks, the stream volume does not.
    engine.SetConfig(kBassConfigGVolSample, 50);
    engine.SetConfig(kBassConfigGVolStream, 10);
    // The channel ran to its end above, so it has to be restarted from the first frame.
    engine.Play(channel, true);
    out = Render(10000);
    std::vector<int16_t> head(reference.begin(), reference.begin() + 20000);
    // Only the sample volume may count here. If the stream volume applied as well, the factor
    // would be 0.5 * 0.1 = 0.05.
    EXPECT_NEAR(Rms(out, 0, out.size()), 0.5 * Rms(head, 0, head.size()), 2.0);
    EXPECT_EQ(engine.FreeStream(channel), 0); // a playback is not a stream
    EXPECT_EQ(engine.ErrorCode(), kBassErrorHandle);
}

TEST_F(AudioEngineTest, SamplePlaybacksAreLimitedAndTheOldestIsReused) {
    BassHandle sample = engine.LoadSample(true, stereo.data(), 0, static_cast<BassDword>(stereo.size()), 2, 0);
    BassHandle first = engine.SampleChannel(sample, false);
    BassHandle second = engine.SampleChannel(sample, false);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    // With the second argument true, only an unused playback will do. Both allowed ones are handed
    // out, so the request fails and leaves them valid.
    EXPECT_EQ(engine.SampleChannel(sample, true), 0u);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorNoChannel);
    // With false, the oldest playback gives way. Its handle becomes invalid, so whoever still
    // holds first cannot control the third by mistake.
    BassHandle third = engine.SampleChannel(sample, false);
    EXPECT_NE(third, 0u);
    EXPECT_EQ(engine.Play(first, true), 0); // taken over by the third
    EXPECT_EQ(engine.Play(second, true), 1);
    EXPECT_EQ(engine.Play(third, true), 1);

    // One call stops both playbacks of the sample.
    EXPECT_EQ(engine.StopSample(sample), 1);
    EXPECT_EQ(engine.IsActive(second), kBassActiveStopped);
    EXPECT_EQ(engine.IsActive(third), kBassActiveStopped);
    EXPECT_EQ(engine.FreeSample(sample), 1);
    // Freeing the sample takes its playbacks with it, so their handles are refused along with the
    // sample's own.
    EXPECT_EQ(engine.Play(second, true), 0);
    EXPECT_EQ(engine.SampleChannel(sample, false), 0u);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorHandle);
    std::vector<int16_t> out = Render(1000);
    EXPECT_EQ(Rms(out, 0, out.size()), 0.0);
}

TEST_F(AudioEngineTest, SampleDefaultsApplyToNewPlaybacks) {
    BassHandle sample = engine.LoadSample(false, kMono.c_str(), 0, 0, 1, 0);
    ASSERT_NE(sample, 0u);
    BassSampleInfo info = {};
    engine.GetSampleInfo(sample, &info);
    // Each refused copy differs from the current values in a single field, which ties the error
    // code to that field.
    BassSampleInfo refused = info;
    refused.frequency = 22050;
    EXPECT_EQ(engine.SetSampleInfo(sample, &refused), 0);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorNotAvailable);
    refused = info;
    refused.volume = 101;
    EXPECT_EQ(engine.SetSampleInfo(sample, &refused), 0);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorIllegalParam);

    info.volume = 100;
    info.pan = -100; // left only
    info.flags = kBassSampleLoop;
    // The new defaults have to be in place before SampleChannel is called, because a playback
    // takes them over when it is handed out.
    ASSERT_EQ(engine.SetSampleInfo(sample, &info), 1);
    BassHandle channel = engine.SampleChannel(sample, false);
    engine.Play(channel, true);
    std::vector<int16_t> out = Render(44100); // four times the sample's length
    EXPECT_EQ(engine.IsActive(channel), kBassActivePlaying);
    std::vector<int16_t> left, right;
    // The last 4000 frames come long after the first pass of about 11025, so the level on the left
    // also shows that the loop flag was taken over.
    for (size_t i = out.size() - 8000; i < out.size(); i += 2) {
        left.push_back(out[i]);
        right.push_back(out[i + 1]);
    }
    EXPECT_GT(Rms(left, 0, left.size()), 5000.0);
    // Mono data feeds both sides, so exact silence on the right can only come from the pan.
    EXPECT_EQ(Rms(right, 0, right.size()), 0.0);

    EXPECT_EQ(engine.GetSampleInfo(0, &info), 0);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorHandle);
    // The data is good here; a limit of 0 playbacks is what gets refused.
    EXPECT_EQ(engine.LoadSample(true, stereo.data(), 0, static_cast<BassDword>(stereo.size()), 0, 0), 0u);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorIllegalParam);
    std::vector<uint8_t> garbage(2048, 0x33);
    EXPECT_EQ(engine.LoadSample(true, garbage.data(), 0, static_cast<BassDword>(garbage.size()), 1, 0), 0u);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorFormat);
}

// Builds its own engine because the fixture's SetUp has already called Init, and this test needs
// the state before it.
TEST(AudioEngineDevice, InitAndFreeFollowTheOutput) {
    FakeOutput output;
    AudioEngine engine(output);
    std::vector<uint8_t> stereo = ReadBytes(kStereo);
    // Before Init everything that needs the device is refused.
    EXPECT_EQ(engine.CreateStream(true, stereo.data(), 0, stereo.size(), 0), 0u);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorInit);
    EXPECT_EQ(engine.LoadSample(true, stereo.data(), 0, static_cast<BassDword>(stereo.size()), 1, 0), 0u);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorInit);
    // The return value is normally the volume itself, so failure is reported by a number far
    // outside 0 to 100.
    EXPECT_EQ(engine.GetVolume(), 0xFFFFFFFFu);
    EXPECT_EQ(engine.SetVolume(50), 0);
    EXPECT_EQ(engine.Free(), 0);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorInit);

    EXPECT_EQ(engine.Init(2, 44100), 0);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorDevice);
    EXPECT_EQ(engine.Init(1, 1000), 0);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorIllegalParam);
    // The code that Open returns must reach the caller unchanged, and the failed Init must leave
    // the engine uninitialised, which the refusal of Start shows.
    output.openResult = kBassErrorDriver;
    EXPECT_EQ(engine.Init(1, 44100), 0);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorDriver);
    EXPECT_EQ(engine.Start(), 0);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorInit);

    output.openResult = kBassOk;
    EXPECT_EQ(engine.Init(1, 44100), 1);
    EXPECT_EQ(output.rate, 44100u);
    EXPECT_EQ(engine.Init(1, 44100), 0);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorAlready);
    BassHandle stream = engine.CreateStream(true, stereo.data(), 0, stereo.size(), 0);
    EXPECT_NE(stream, 0u);
    BassHandle sample = engine.LoadSample(true, stereo.data(), 0, static_cast<BassDword>(stereo.size()), 1, 0);
    EXPECT_NE(sample, 0u);
    EXPECT_EQ(engine.Free(), 1);
    // The count runs from the start of the test, so 1 also means that the failed Open was not
    // followed by a Close.
    EXPECT_EQ(output.closes, 1);
    EXPECT_EQ(engine.IsActive(stream), kBassActiveStopped);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorHandle); // freed with the device
    EXPECT_EQ(engine.SampleChannel(sample, false), 0u);
    EXPECT_EQ(engine.ErrorCode(), kBassErrorHandle);
    // After Free the same engine can be initialised again.
    EXPECT_EQ(engine.Init(-1, 44100), 1);           // -1 is the default device too
}

} // namespace
