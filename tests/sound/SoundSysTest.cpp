// SoundSys against a fake audio library: the calls it makes, the lists it keeps, and what
// happens after a failed load, a failed device open and after shut-down.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/BassEntryPoints.h"
#include "sound/SoundRecords.h"
#include "sound/SoundSys.h"
#include "tests/sound/FakeBass.h"

namespace {

// The tests drive SoundSys through its public calls and compare the strings recorded by a global
// fake, with their order and arguments. The fake hands out handles from 100 upwards, one for each
// stream, sample or sample channel, and the expected strings depend on that count. Taking the
// calls also empties the list, so a test discards its set-up calls before the step it checks. The
// records live in global lists outside the object, and a ResourceHandle holds an index into them,
// not a library handle.
typedef std::vector<std::string> Calls;
void* const kWindow = reinterpret_cast<void*>(0x1234);

class SoundSysTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_FakeBass.Reset();
        ClearBassEntryPoints();
    }
    void TearDown() override { ClearBassEntryPoints(); }

    // A wrapper whose Init succeeded, with the Init calls already taken.
    void InitOk(SoundSys& sound) {
        sound.Init(kWindow);
        ASSERT_EQ(sound.initialised, 1);
        g_FakeBass.TakeCalls();
    }
};

TEST_F(SoundSysTest, ConstructorSetsDefaultsAndEmptiesTheLists) {
    // The lists are global, so the records added here stand for those of an earlier object, and
    // constructing a new SoundSys drops them.
    g_SoundStreams.emplace_back();
    g_SoundSamples.emplace_back();
    SoundSys sound;
    EXPECT_EQ(sound.initialised, 0);
    EXPECT_EQ(sound.has3D, 1);
    EXPECT_EQ(sound.masterVolume, 100);
    EXPECT_EQ(sound.streamVolume, 100);
    EXPECT_EQ(sound.sampleVolume, 100);
    EXPECT_TRUE(g_SoundStreams.empty());
    EXPECT_TRUE(g_SoundSamples.empty());
}

TEST_F(SoundSysTest, InitOpensTheDefaultDeviceAndAppliesTheMasterVolume) {
    g_FakeBass.volume = 0x1234; // only the low byte is the volume
    SoundSys sound;
    // The field is set directly because SetMasterVolume does nothing before Init, and Init is what
    // passes the value on to the library.
    sound.masterVolume = 40;
    sound.Init(kWindow);
    EXPECT_EQ(sound.initialised, 1);
    EXPECT_EQ(sound.savedSystemVolume, 0x34);
    const Calls expected = {"BASS_Init(1,44100,4,0x1234,(nil))", "BASS_Start", "BASS_GetVolume",
                            "BASS_SetVolume(40)", "BASS_Set3DFactors(-1,1,-1)", "BASS_Apply3D"};
    EXPECT_EQ(g_FakeBass.TakeCalls(), expected);
}

TEST_F(SoundSysTest, MasterVolumeHoldsDuringTheRunAndReturnsAtShutdown) {
    g_FakeBass.volume = 77;
    SoundSys sound;
    sound.masterVolume = 40;
    sound.Init(kWindow);
    sound.Shutdown();
    Calls calls = g_FakeBass.TakeCalls();
    // Init makes six calls, numbered 0 to 5, with the volume at 3. Call 6 is therefore the first
    // one made by Shutdown, which restores the 77 read during Init.
    EXPECT_EQ(calls[3], "BASS_SetVolume(40)");
    EXPECT_EQ(calls[6], "BASS_SetVolume(77)");
    EXPECT_EQ(sound.masterVolume, 77);
}

TEST_F(SoundSysTest, VolumesAboveTheLibrarysRangeAreClamped) {
    SoundSys sound;
    sound.masterVolume = 250; // a MusicVolume of 250 in the registry
    sound.Init(kWindow);
    EXPECT_EQ(g_FakeBass.TakeCalls()[3], "BASS_SetVolume(100)");
    EXPECT_EQ(sound.masterVolume, 100);
    sound.SetStreamVolume(250);
    sound.SetSampleVolume(101);
    // Option 5 carries the stream volume and option 4 the sample volume. 101 is the first value
    // over the limit, so it tests the edge of the clamp.
    const Calls expected = {"BASS_SetConfig(5,100)", "BASS_SetConfig(4,100)"};
    EXPECT_EQ(g_FakeBass.TakeCalls(), expected);
    EXPECT_EQ(sound.streamVolume, 100);
    EXPECT_EQ(sound.sampleVolume, 100);
}

TEST_F(SoundSysTest, VolumeSettersBeforeInitDoNothing) {
    SoundSys sound;
    sound.SetStreamVolume(70);
    sound.SetSampleVolume(20);
    sound.SetMasterVolume(10);
    // The fields must keep their defaults too, so that they never show a volume the library was
    // not given.
    EXPECT_EQ(sound.streamVolume, 100);
    EXPECT_EQ(sound.sampleVolume, 100);
    EXPECT_EQ(sound.masterVolume, 100);
    EXPECT_TRUE(g_FakeBass.calls.empty());
}

TEST_F(SoundSysTest, FailedInitWithout3DLeavesTheWrapperSilentForTheRun) {
    struct Case {
        int32_t code;
        int has3D;
    };
    // Only the missing-3D error clears has3D; another failure leaves it at 1.
    for (const Case& c : {Case{kBassErrorNo3D, 0}, Case{kBassErrorDevice, 1}}) {
        SCOPED_TRACE(c.code);
        g_FakeBass.Reset();
        g_FakeBass.initResult = 0;
        g_FakeBass.errorCode = c.code;
        SoundSys sound;
        sound.Init(kWindow);
        EXPECT_EQ(sound.initialised, 0);
        EXPECT_EQ(sound.has3D, c.has3D);
        // After a failed open the error code is read and the 3D factors are still sent, but the
        // device is not started and its volume is neither read nor changed.
        const Calls expected = {"BASS_Init(1,44100,4,0x1234,(nil))", "BASS_ErrorGetCode",
                                "BASS_Set3DFactors(-1,1,-1)", "BASS_Apply3D"};
        EXPECT_EQ(g_FakeBass.TakeCalls(), expected);

        // The setters do nothing; the library stays loaded.
        sound.SetStreamVolume(70);
        EXPECT_TRUE(g_FakeBass.TakeCalls().empty());
        EXPECT_EQ(g_FakeBass.unloads, 0);
        EXPECT_EQ(sound.streamVolume, 100);

        // The loaders still ask the library and keep its answer.
        g_FakeBass.nextHandle = 0;
        static const char kOgg[] = "OggS";
        ResourceHandle music = sound.LoadStreamFromMemory(kOgg, 4, 0);
        // This 0 is the index of the new record, not the refused handle. The record stays in the
        // list with loaded at 0, which is why PlayStream then makes no call.
        EXPECT_EQ(music.id, 0);
        EXPECT_EQ(g_FakeBass.TakeCalls(), Calls{"BASS_StreamCreateFile(1,mem,0,4,0)"});
        EXPECT_EQ(g_SoundStreams[0].loaded, 0);
        sound.PlayStream(music, 1);
        EXPECT_TRUE(g_FakeBass.TakeCalls().empty());

        // Shutdown closes no device, but the library (and its temporary file) goes, once.
        sound.Shutdown();
        // The second call shows that the unload is not repeated.
        sound.Shutdown();
        EXPECT_TRUE(g_FakeBass.TakeCalls().empty());
        EXPECT_EQ(g_FakeBass.unloads, 1);
    }
}

// The ways out that never reach Close end the process with the object still up.
TEST_F(SoundSysTest, DestructionShutsDownAndUnloads) {
    for (int initResult : {1, 0}) {
        SCOPED_TRACE(initResult);
        g_FakeBass.Reset();
        g_FakeBass.initResult = initResult;
        {
            // The object dies at the end of this inner block without a call to Shutdown, so the
            // calls checked afterwards come from its destructor.
            SoundSys sound;
            sound.Init(kWindow);
            g_FakeBass.TakeCalls();
        }
        const Calls closed = {"BASS_SetVolume(100)", "BASS_Stop", "BASS_Free"};
        // With initResult 0 there is no open device to close, so no calls are expected, yet the
        // library is still unloaded once.
        EXPECT_EQ(g_FakeBass.TakeCalls(), initResult ? closed : Calls{});
        EXPECT_EQ(g_FakeBass.unloads, 1);
    }
}

TEST_F(SoundSysTest, UnusableLibraryMeansNoCallsAndUnloadedRecords) {
    struct Case {
        bool loads;
        const char* missing;
    };
    // The library is unusable in two ways: it does not load at all, or it loads but lacks one
    // entry point. A single missing name is enough to rule out every call.
    for (const Case& c : {Case{false, ""}, Case{true, "BASS_ChannelSetSync"}}) {
        SCOPED_TRACE(c.missing);
        g_FakeBass.Reset();
        g_FakeBass.libraryLoads = c.loads;
        g_FakeBass.missingName = c.missing;
        SoundSys sound;
        sound.Init(kWindow);
        EXPECT_EQ(sound.initialised, 0);
        EXPECT_EQ(g_FakeBass.loads, 1);
        // Loading still appends a record with handle 0, so the caller gets a valid index and later
        // operations need no special case.
        ResourceHandle stream = sound.LoadStream("music.ogg", 0);
        ResourceHandle sample = sound.LoadSampleFromMemory("x", 1, 0);
        EXPECT_EQ(stream.id, 0);
        EXPECT_EQ(sample.id, 0);
        EXPECT_EQ(g_SoundStreams[0].handle, 0u);
        EXPECT_EQ(g_SoundStreams[0].loaded, 0);
        EXPECT_STREQ(g_SoundSamples[0].name, "Sample");
        sound.PlayStream(stream, 1);
        // Freeing removes the record even though there is no library to tell, which leaves both
        // lists empty at the end.
        sound.FreeStream(stream);
        sound.FreeSample(sample);
        sound.Shutdown();
        EXPECT_TRUE(g_FakeBass.calls.empty());
        EXPECT_TRUE(g_SoundStreams.empty());
        EXPECT_TRUE(g_SoundSamples.empty());
    }
}

TEST_F(SoundSysTest, LoadingByNameReusesTheRecordAndMemoryLoadsAlwaysAppend) {
    SoundSys sound;
    InitOk(sound);
    EXPECT_EQ(sound.LoadStream("a.ogg", 0).id, 0);
    // The name is already in the list, so the first record's index comes back and the library is
    // not asked again; a.ogg therefore appears once among the stream calls.
    EXPECT_EQ(sound.LoadStream("a.ogg", 0).id, 0);
    // Memory loads all share the fixed name "Stream", so matching them by name would wrongly merge
    // different data. Each one gets its own record.
    EXPECT_EQ(sound.LoadStreamFromMemory("m", 1, 0).id, 1);
    EXPECT_EQ(sound.LoadStreamFromMemory("m", 1, 0).id, 2);
    EXPECT_EQ(sound.LoadSample("a.ogg", 8).id, 0); // a sample list of its own
    EXPECT_EQ(sound.LoadSample("a.ogg", 8).id, 0);
    ASSERT_EQ(g_SoundStreams.size(), 3u);
    EXPECT_STREQ(g_SoundStreams[1].name, "Stream");
    EXPECT_STREQ(g_SoundStreams[2].name, "Stream");
    const Calls expected = {"BASS_StreamCreateFile(0,a.ogg,0,0,0)", "BASS_StreamCreateFile(1,mem,0,1,0)",
                            "BASS_StreamCreateFile(1,mem,0,1,0)", "BASS_SampleLoad(0,a.ogg,0,0,1,8)"};
    EXPECT_EQ(g_FakeBass.TakeCalls(), expected);
}

TEST_F(SoundSysTest, LongNamesAreCutToTheFieldAndStillFoundAgain) {
    SoundSys sound;
    InitOk(sound);
    // 300 characters do not fit the name field. The second load can find the record only if the
    // lookup allows for the cut, since the full name no longer equals the stored one.
    std::string longName(300, 'n');
    EXPECT_EQ(sound.LoadStream(longName.c_str(), 0).id, 0);
    EXPECT_EQ(sound.LoadStream(longName.c_str(), 0).id, 0);
    // One place of the field is kept for the terminating zero.
    EXPECT_EQ(std::string(g_SoundStreams[0].name), longName.substr(0, kSoundNameLength - 1));
}

TEST_F(SoundSysTest, FreeingMovesLaterRecordsDownOnePlace) {
    SoundSys sound;
    InitOk(sound);
    for (int i = 0; i < 3; ++i) sound.LoadStreamFromMemory("m", 1, 0); // handles 100, 101, 102
    g_FakeBass.TakeCalls();
    // Removing index 0 leaves handle 101 at index 0 and 102 at index 1. A ResourceHandle held for
    // a later record is not adjusted, so after a free it refers to the next stream or to none.
    sound.FreeStream(ResourceHandle(0));
    ASSERT_EQ(g_SoundStreams.size(), 2u);
    sound.PlayStream(ResourceHandle(1), 0); // the stream that had index 2
    sound.PlayStream(ResourceHandle(2), 0); // now past the end
    const Calls expected = {"BASS_StreamFree(100)", "BASS_ChannelPlay(102,1)", "BASS_ChannelSetFlags(102,0)"};
    EXPECT_EQ(g_FakeBass.TakeCalls(), expected);

    sound.LoadSample("s.wav", 0); // handle 103
    sound.LoadSample("t.wav", 0); // handle 104
    g_FakeBass.TakeCalls();
    sound.FreeSample(ResourceHandle(0));
    EXPECT_STREQ(g_SoundSamples[0].name, "t.wav");
    EXPECT_EQ(g_FakeBass.TakeCalls(), Calls{"BASS_SampleFree(103)"});
}

TEST_F(SoundSysTest, IndicesOutsideTheListsDoNothing) {
    SoundSys sound;
    InitOk(sound);
    sound.LoadStreamFromMemory("m", 1, 0);
    sound.LoadSampleFromMemory("m", 1, 0);
    g_FakeBass.TakeCalls();
    // Each list holds one record, so 0 is the only valid index: -1 lies below it, 1 is the first
    // past the end and 1000 is far beyond.
    for (int index : {-1, 1, 1000}) {
        ResourceHandle h(index);
        sound.PlayStream(h, 1);
        sound.PauseStream(h);
        sound.ResumeStream(h);
        sound.StopStream(h);
        sound.SetStreamAttributes(h, 1, 2, 3);
        sound.SetStreamDefaults(h, 1, 2, 3);
        sound.SetStreamSync(h, 2, nullptr);
        sound.FreeStream(h);
        sound.PlaySample(h, 1);
        sound.PauseSample(h);
        sound.ResumeSample(h);
        sound.StopSample(h);
        sound.SetSampleAttributes(h, 1, 2, 3);
        sound.SetSample3DPosition(h, 1, 2, 3, 4, 5, 6);
        sound.FreeSample(h);
    }
    EXPECT_TRUE(g_FakeBass.calls.empty());
    EXPECT_EQ(g_SoundStreams.size(), 1u);
    EXPECT_EQ(g_SoundSamples.size(), 1u);
}

TEST_F(SoundSysTest, StreamOperationsPassTheStreamsHandle) {
    SoundSys sound;
    InitOk(sound);
    ResourceHandle s = sound.LoadStreamFromMemory("m", 1, 0); // handle 100
    g_FakeBass.TakeCalls();
    // Playing passes restart 1 and turns the loop argument 1 into channel flag 4; resuming passes
    // restart 0, so the stream goes on from where it was paused.
    sound.PlayStream(s, 1);
    sound.PauseStream(s);
    sound.ResumeStream(s);
    sound.StopStream(s);
    // Attributes go through unchecked, -1 and -101 included, unlike the defaults set below.
    sound.SetStreamAttributes(s, -1, 50, -101);
    sound.SetStreamSync(s, 2, nullptr);
    // The defaults go through the sample info calls with the stream's handle. 22050 is in range
    // and replaces the frequency, while -1 and 200 are not, so the volume 50 and pan 0 just read
    // are written back.
    sound.SetStreamDefaults(s, 22050, -1, 200);
    const Calls expected = {"BASS_ChannelPlay(100,1)", "BASS_ChannelSetFlags(100,4)", "BASS_ChannelPause(100)",
                            "BASS_ChannelPlay(100,0)", "BASS_ChannelStop(100)",
                            "BASS_ChannelSetAttributes(100,-1,50,-101)", "BASS_ChannelSetSync(100,2,0,0)",
                            "BASS_SampleGetInfo(100)", "BASS_SampleSetInfo(100,22050,50,0)"};
    EXPECT_EQ(g_FakeBass.TakeCalls(), expected);
}

TEST_F(SoundSysTest, RefusedLoadsKeepTheirRecordAndAreFreedWithHandleZero) {
    SoundSys sound;
    InitOk(sound);
    g_FakeBass.nextHandle = 0;
    ResourceHandle s = sound.LoadStream("bad.ogg", 0);
    EXPECT_EQ(g_SoundStreams[s.id].loaded, 0);
    g_FakeBass.TakeCalls();
    sound.PlayStream(s, 1);
    sound.StopStream(s);
    EXPECT_TRUE(g_FakeBass.calls.empty());
    // Freeing does not look at loaded, so the zero handle reaches the library and the record
    // leaves the list.
    sound.FreeStream(s);
    EXPECT_EQ(g_FakeBass.TakeCalls(), Calls{"BASS_StreamFree(0)"});
    EXPECT_TRUE(g_SoundStreams.empty());
}

TEST_F(SoundSysTest, PlaySampleStartsANewChannelOnlyWhenTheLastOneEnded) {
    SoundSys sound;
    InitOk(sound);
    ResourceHandle s = sound.LoadSample("bell.wav", 0); // handle 100
    g_FakeBass.TakeCalls();
    // The sample has no channel yet, so the activity query is made with 0. The new channel is then
    // stored in the record for later operations.
    sound.PlaySample(s, 1); // channel 101
    Calls expected = {"BASS_ChannelIsActive(0)", "BASS_SampleGetChannel(100,0)", "BASS_ChannelPlay(101,1)",
                      "BASS_ChannelSetFlags(101,4)"};
    EXPECT_EQ(g_FakeBass.TakeCalls(), expected);
    EXPECT_EQ(g_SoundSamples[0].channel, 101u);

    g_FakeBass.activity[101] = kBassActivePlaying;
    // While channel 101 is still playing, this ends after the query: no second channel starts, and
    // the loop argument 0 is not applied.
    sound.PlaySample(s, 0);
    EXPECT_EQ(g_FakeBass.TakeCalls(), Calls{"BASS_ChannelIsActive(101)"});
    sound.PauseSample(s);
    sound.StopSample(s);
    expected = {"BASS_ChannelIsActive(101)", "BASS_ChannelPause(101)", "BASS_ChannelIsActive(101)",
                "BASS_ChannelStop(101)"};
    EXPECT_EQ(g_FakeBass.TakeCalls(), expected);

    g_FakeBass.activity[101] = kBassActiveStopped;
    sound.ResumeSample(s); // an ended channel is not resumed
    // Channel 101 has ended, so a new one, 102, is fetched. The two queries of 101 in the list
    // come from ResumeSample and this call.
    sound.PlaySample(s, 0);
    expected = {"BASS_ChannelIsActive(101)", "BASS_ChannelIsActive(101)", "BASS_SampleGetChannel(100,0)",
                "BASS_ChannelPlay(102,1)", "BASS_ChannelSetFlags(102,0)"};
    EXPECT_EQ(g_FakeBass.TakeCalls(), expected);
}

TEST_F(SoundSysTest, SampleDefaultsReplaceOnlyValuesInRange) {
    struct Case {
        int frequency, volume, pan;
        const char* stored;
    };
    // Each value is judged alone. In the last row 100001 is refused, so 44100 stays, while volume
    // 100 and pan -100 are stored. The fake reports 44100, 50 and 0 every time, so no row builds
    // on the one before.
    const Case cases[] = {
        {22050, 80, -30, "BASS_SampleSetInfo(100,22050,80,-30)"},
        {-1, -1, -1, "BASS_SampleSetInfo(100,44100,50,0)"},
        {99, 101, -101, "BASS_SampleSetInfo(100,44100,50,0)"},
        {100000, 0, 100, "BASS_SampleSetInfo(100,100000,0,100)"},
        {100001, 100, -100, "BASS_SampleSetInfo(100,44100,100,-100)"},
    };
    SoundSys sound;
    InitOk(sound);
    ResourceHandle s = sound.LoadSample("bell.wav", 0);
    for (const Case& c : cases) {
        g_FakeBass.TakeCalls();
        sound.SetSampleDefaults(s, c.frequency, c.volume, c.pan);
        // The extra parentheses keep the macro from taking the comma inside the braces as the
        // start of another argument.
        EXPECT_EQ(g_FakeBass.TakeCalls(), (Calls{"BASS_SampleGetInfo(100)", c.stored}));
    }
}

TEST_F(SoundSysTest, SampleAttributesAnd3DOperationsActOnTheChannel) {
    SoundSys sound;
    InitOk(sound);
    ResourceHandle s = sound.LoadSample("bell.wav", 0);
    sound.PlaySample(s, 0); // channel 101
    g_FakeBass.TakeCalls();
    // The first three numbers are the position and the last three the velocity. The recorded call
    // shows only the position's first component, 1, and the velocity's last, 6; the record checks
    // at the end cover two others.
    sound.SetSample3DPosition(s, 1, 2, 3, 4, 5, 6);
    sound.SetSample3DAttributes(s, 1.5f, 9.0f, 90, 180, 40);
    sound.SetSampleAttributes(s, 22050, 80, -20);
    const float front[3] = {0, 0, 1}, top[3] = {0, 1, 0}, where[3] = {7, 8, 9};
    sound.SetListener(where, front, top);
    const Calls expected = {"BASS_ChannelSet3DPosition(101,1,NULL,6)", "BASS_Apply3D",
                            "BASS_ChannelSet3DAttributes(101,0,1.5,9,90,180,40)", "BASS_Apply3D",
                            "BASS_ChannelSetAttributes(101,22050,80,-20)", "BASS_Set3DPosition(7,NULL,1,1)"};
    EXPECT_EQ(g_FakeBass.TakeCalls(), expected);
    EXPECT_EQ(g_SoundSamples[0].position[2], 3.0f);
    EXPECT_EQ(g_SoundSamples[0].velocity[0], 4.0f);
}

TEST_F(SoundSysTest, ShutdownFreesEverythingInOrderThenUnloads) {
    g_FakeBass.volume = 60;
    SoundSys sound;
    InitOk(sound);
    sound.LoadSample("a.wav", 0);        // 100
    sound.LoadSampleFromMemory("b", 1, 0); // 101
    sound.LoadStreamFromMemory("c", 1, 0); // 102
    g_FakeBass.TakeCalls();
    sound.Shutdown();
    // The system volume returns first, then each sample is stopped and freed, then the streams go,
    // and the device closes last because the handles belong to it.
    const Calls expected = {"BASS_SetVolume(60)",  "BASS_SampleStop(100)", "BASS_SampleFree(100)",
                            "BASS_SampleStop(101)", "BASS_SampleFree(101)", "BASS_StreamFree(102)",
                            "BASS_Stop",           "BASS_Free"};
    EXPECT_EQ(g_FakeBass.TakeCalls(), expected);
    EXPECT_EQ(g_FakeBass.unloads, 1);
    EXPECT_EQ(sound.initialised, 0);
    EXPECT_EQ(g_SoundSamples.size(), 2u); // the lists keep their records
    EXPECT_EQ(g_SoundStreams.size(), 1u);

    // The library is gone: nothing may reach it any more, and a second Shutdown is a no-op.
    sound.PlayStream(ResourceHandle(0), 1);
    // The record is still in the list, so freeing removes it, but its handle is not passed on to
    // the unloaded library.
    sound.FreeStream(ResourceHandle(0));
    sound.Shutdown();
    EXPECT_TRUE(g_FakeBass.calls.empty());
    EXPECT_TRUE(g_SoundStreams.empty());
    EXPECT_EQ(g_FakeBass.unloads, 1);
}

TEST_F(SoundSysTest, LiveMusicPath) {
    SoundSys sound;
    sound.masterVolume = 70;
    sound.Init(kWindow);
    sound.SetSampleVolume(100);
    sound.SetStreamVolume(70);
    static const unsigned char kMusic[16] = {'O', 'g', 'g', 'S'};
    ResourceHandle music = sound.LoadStreamFromMemory(kMusic, sizeof kMusic, 0);
    sound.PlayStream(music, 1);
    Calls calls = g_FakeBass.TakeCalls();
    // Init accounts for the first six of the eleven calls; the last five are the two volumes, the
    // load and the two calls of PlayStream.
    const Calls tail(calls.end() - 5, calls.end());
    const Calls expected = {"BASS_SetConfig(4,100)", "BASS_SetConfig(5,70)", "BASS_StreamCreateFile(1,mem,0,16,0)",
                            "BASS_ChannelPlay(100,1)", "BASS_ChannelSetFlags(100,4)"};
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(sound.streamVolume, 70);
}

} // namespace
