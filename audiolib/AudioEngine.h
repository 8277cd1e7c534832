#pragma once
// The audio library's platform-free core: the device state, the volumes, the tables of
// samples and channels (streams and sample playbacks) and the mixer. Each public operation is one entry point of the library, with its
// result and error code; the output's thread calls Render. One lock guards all state.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audiolib/AudioOutput.h"
#include "audiolib/ChannelSource.h"
#include "audiolib/OggStream.h"
#include "audiolib/PcmVoice.h"
#include "sound/BassApi.h"

constexpr int kMaxChannels = 64;  // streams and sample playbacks together
constexpr int kMaxSamples = 64;
constexpr size_t kMaxSampleFrames = 44100u * 120u; // a sample is decoded whole into memory
constexpr int32_t kBassErrorNoChannel = 18;        // every playback of a sample is taken
constexpr int kOutputChannels = 2;
constexpr uint32_t kMinOutputRate = 8000;
constexpr uint32_t kMaxOutputRate = 192000;

class AudioEngine {
public:
    explicit AudioEngine(AudioOutput& output);

    BassBool Init(int device, BassDword frequency);
    BassBool Free();  // closes the output (its thread joined) and frees every stream
    BassBool Start(); // resumes the output
    BassBool Stop();  // pauses the output: channels keep their places
    BassDword GetVolume(); // 0xFFFFFFFF when not initialised
    BassBool SetVolume(BassDword volume);
    BassBool SetConfig(BassDword option, BassDword value);
    int32_t ErrorCode();

    BassHandle CreateStream(bool memory, const void* file, BassQword offset, BassQword length, BassDword flags);
    BassBool FreeStream(BassHandle stream);

    BassHandle LoadSample(bool memory, const void* file, BassQword offset, BassDword length, BassDword maxPlaybacks,
                          BassDword flags);
    BassBool FreeSample(BassHandle sample); // its playbacks end with it
    BassBool GetSampleInfo(BassHandle sample, BassSampleInfo* info);
    BassBool SetSampleInfo(BassHandle sample, const BassSampleInfo* info);
    // A new playback channel of the sample (stopped, with the sample's defaults); when all
    // its playbacks are taken, the oldest one is reused unless onlyNew.
    BassHandle SampleChannel(BassHandle sample, bool onlyNew);
    BassBool StopSample(BassHandle sample); // stops every playback of the sample

    BassDword IsActive(BassHandle channel);
    BassBool SetFlags(BassHandle channel, BassDword flags);
    BassBool Play(BassHandle channel, bool restart);
    BassBool StopChannel(BassHandle channel);
    BassBool Pause(BassHandle channel);
    BassBool SetAttributes(BassHandle channel, int frequency, int volume, int pan);
    // Entry points this library does not offer: refused with code (RefuseOn checks the
    // channel's handle first).
    BassBool Refuse(int32_t code);
    BassBool RefuseOn(BassHandle channel, int32_t code);

    // Mixes frames stereo frames into out; silence while stopped or with nothing playing.
    void Render(int16_t* out, int frames);

private:
    struct Channel {
        BassHandle handle = 0;
        BassHandle sample = 0; // the sample this channel plays, 0 for a stream
        std::unique_ptr<ChannelSource> source;
        BassDword state = kBassActiveStopped;
        bool loop = false;
        int volume = kBassMaxVolume;
        int pan = 0;
    };

    BassBool Fail(int32_t code);
    BassBool Succeed();
    struct Sample {
        BassHandle handle = 0;
        std::shared_ptr<const SampleData> data;
        BassSampleInfo info = {};
    };

    Channel* Find(BassHandle handle); // nullptr for 0 and unknown handles
    Channel* FindFreeSlot();
    Sample* FindSample(BassHandle handle);
    Sample* FindFreeSample();
    Channel* OldestPlaybackOf(BassHandle sample, int* playbacks);
    int32_t OpenSource(bool memory, const void* file, BassQword offset, BassQword length, OggStream& stream);
    BassHandle NextHandle();
    void MixChannel(Channel& channel, int frames);

    AudioOutput& output_;
    std::mutex mutex_;
    int32_t error_ = kBassOk;
    bool initialised_ = false;
    bool started_ = false;
    uint32_t rate_ = 0;
    int masterVolume_ = kBassMaxVolume;
    int streamVolume_ = kBassMaxVolume;
    int sampleVolume_ = kBassMaxVolume;
    BassHandle lastHandle_ = 0;
    Channel channels_[kMaxChannels];
    Sample samples_[kMaxSamples];
    std::vector<float> mix_;
    std::vector<int16_t> decoded_;
};
