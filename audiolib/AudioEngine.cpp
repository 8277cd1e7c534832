/*
 * Keeps fixed tables of samples and channels that public calls edit, and mixes the playing
 * channels when the output thread calls Render. Public methods lock mutex_ themselves and the
 * private helpers rely on it being held; the mutex is not recursive, so a public method must not
 * call another while holding it. A sample is decoded whole and shared by its playbacks, while a
 * stream is decoded as it is mixed. A slot in either table is free when its handle is 0. Init must
 * succeed before streams or samples can be made.
 */
#include "audiolib/AudioEngine.h"

#include <cmath>

namespace {
const int kDecodeFrames = 1024;
typedef std::lock_guard<std::mutex> Lock;

bool InVolumeRange(BassDword volume) { return volume <= static_cast<BassDword>(kBassMaxVolume); }
} // namespace

AudioEngine::AudioEngine(AudioOutput& output) : output_(output) {}

// The 0 returned is both the false result and the null handle, so methods that return handles can
// pass it straight on.
BassBool AudioEngine::Fail(int32_t code) {
    error_ = code;
    return 0;
}

BassBool AudioEngine::Succeed() {
    error_ = kBassOk;
    return 1;
}

AudioEngine::Sample* AudioEngine::FindSample(BassHandle handle) {
    // Free slots carry handle 0, so a search for 0 would otherwise return an unused one.
    if (handle == 0) return nullptr;
    for (Sample& sample : samples_) {
        if (sample.handle == handle) return &sample;
    }
    return nullptr;
}

AudioEngine::Sample* AudioEngine::FindFreeSample() {
    for (Sample& sample : samples_) {
        if (sample.handle == 0) return &sample;
    }
    return nullptr;
}

// Age is read from the handle: NextHandle counts up, so until the counter wraps the smallest
// handle is the oldest. Stopped playbacks are counted too, since they keep their slot.
AudioEngine::Channel* AudioEngine::OldestPlaybackOf(BassHandle sample, int* playbacks) {
    Channel* oldest = nullptr;
    *playbacks = 0;
    for (Channel& channel : channels_) {
        if (channel.handle == 0 || channel.sample != sample) continue;
        ++*playbacks;
        if (oldest == nullptr || channel.handle < oldest->handle) oldest = &channel;
    }
    return oldest;
}

AudioEngine::Channel* AudioEngine::FindFreeSlot() {
    for (Channel& channel : channels_) {
        if (channel.handle == 0) return &channel;
    }
    return nullptr;
}

AudioEngine::Channel* AudioEngine::Find(BassHandle handle) {
    if (handle == 0) return nullptr;
    for (Channel& channel : channels_) {
        if (channel.handle == handle) return &channel;
    }
    return nullptr;
}

// Samples and channels share one number space, so a candidate is checked against both tables. 0 is
// skipped when the counter wraps, because it marks a free slot.
BassHandle AudioEngine::NextHandle() {
    do {
        ++lastHandle_;
    } while (lastHandle_ == 0 || Find(lastHandle_) != nullptr || FindSample(lastHandle_) != nullptr);
    return lastHandle_;
}

BassBool AudioEngine::Init(int device, BassDword frequency) {
    Lock lock(mutex_);
    if (initialised_) return Fail(kBassErrorAlready);
    if (device != kBassDefaultDevice && device != -1) return Fail(kBassErrorDevice);
    if (frequency < kMinOutputRate || frequency > kMaxOutputRate) return Fail(kBassErrorIllegalParam);
    // The output thread starts pulling at once; it waits on the lock held here until the
    // state below is complete.
    int32_t opened = output_.Open(*this, frequency);
    // No state has been changed yet, so a failed open leaves the engine uninitialised and Init can
    // be called again.
    if (opened != kBassOk) return Fail(opened);
    initialised_ = true;
    started_ = true;
    rate_ = frequency;
    masterVolume_ = kBassMaxVolume;
    return Succeed();
}

BassBool AudioEngine::Free() {
    {
        Lock lock(mutex_);
        if (!initialised_) return Fail(kBassErrorInit);
    }
    // Unlocked: the output thread takes the lock in Render and must be able to finish.
    output_.Close();
    Lock lock(mutex_);
    // Assigning a default Channel destroys its source. lastHandle_ is left alone, so numbering
    // goes on after the next Init instead of handing out the old handles again.
    for (Channel& channel : channels_) channel = Channel();
    for (Sample& sample : samples_) sample = Sample();
    initialised_ = false;
    started_ = false;
    return Succeed();
}

BassBool AudioEngine::Start() {
    Lock lock(mutex_);
    if (!initialised_) return Fail(kBassErrorInit);
    started_ = true;
    return Succeed();
}

BassBool AudioEngine::Stop() {
    Lock lock(mutex_);
    if (!initialised_) return Fail(kBassErrorInit);
    // Only a flag: Render still answers the output thread, but with silence and without reading
    // any channel, which is why playback later resumes in place.
    started_ = false;
    return Succeed();
}

BassDword AudioEngine::GetVolume() {
    Lock lock(mutex_);
    if (!initialised_) {
        Fail(kBassErrorInit);
        // Fail's 0 would read as a valid volume here, so a value outside the range is returned
        // instead.
        return 0xFFFFFFFFu;
    }
    Succeed();
    return static_cast<BassDword>(masterVolume_);
}

BassBool AudioEngine::SetVolume(BassDword volume) {
    Lock lock(mutex_);
    if (!initialised_) return Fail(kBassErrorInit);
    if (!InVolumeRange(volume)) return Fail(kBassErrorIllegalParam);
    masterVolume_ = static_cast<int>(volume);
    return Succeed();
}

// Works without Init. Neither Init nor Free resets these two volumes, while Init puts
// masterVolume_ back to full.
BassBool AudioEngine::SetConfig(BassDword option, BassDword value) {
    Lock lock(mutex_);
    if (option != kBassConfigGVolStream && option != kBassConfigGVolSample) return Fail(kBassErrorNotAvailable);
    if (!InVolumeRange(value)) return Fail(kBassErrorIllegalParam);
    (option == kBassConfigGVolStream ? streamVolume_ : sampleVolume_) = static_cast<int>(value);
    return Succeed();
}

int32_t AudioEngine::ErrorCode() {
    Lock lock(mutex_);
    return error_;
}

// Here file is the data's address when memory is true and a path otherwise. The format check
// compares with rate_, so the callers make sure first that Init has set it. In the memory case the
// stream goes on reading the caller's bytes: they must outlive a stream made by CreateStream, but
// only the call itself for LoadSample.
int32_t AudioEngine::OpenSource(bool memory, const void* file, BassQword offset, BassQword length,
                                OggStream& stream) {
    if (memory && file == nullptr) return kBassErrorIllegalParam;
    int32_t opened = memory ? stream.OpenMemory(static_cast<const uint8_t*>(file) + offset, static_cast<size_t>(length))
                            : stream.OpenFile(static_cast<const char*>(file), offset, length);
    if (opened != kBassOk) return opened;
    // The mixer neither resamples nor remixes beyond mono to stereo.
    if (stream.SampleRate() != rate_ || stream.Channels() < 1 || stream.Channels() > kOutputChannels)
        return kBassErrorFormat;
    return kBassOk;
}

BassHandle AudioEngine::CreateStream(bool memory, const void* file, BassQword offset, BassQword length,
                                     BassDword flags) {
    Lock lock(mutex_);
    if (!initialised_) return Fail(kBassErrorInit);
    Channel* slot = FindFreeSlot();
    if (slot == nullptr) return Fail(kBassErrorMemory);
    // Opened apart from the slot, so a failure destroys the stream here and leaves the channel
    // table as it was.
    std::unique_ptr<OggStream> stream(new OggStream());
    int32_t opened = OpenSource(memory, file, offset, length, *stream);
    if (opened != kBassOk) return Fail(opened);
    *slot = Channel();
    slot->handle = NextHandle();
    slot->source = std::move(stream);
    slot->loop = (flags & kBassSampleLoop) != 0;
    Succeed();
    return slot->handle;
}

BassBool AudioEngine::FreeStream(BassHandle stream) {
    Lock lock(mutex_);
    Channel* channel = Find(stream);
    // A sample's playback is refused like an unknown handle: its slot is released by FreeSample or
    // taken over by SampleChannel.
    if (channel == nullptr || channel->sample != 0) return Fail(kBassErrorHandle);
    // Under the lock: the output thread is not inside Render, and will not see the stream again.
    *channel = Channel();
    return Succeed();
}

BassHandle AudioEngine::LoadSample(bool memory, const void* file, BassQword offset, BassDword length,
                                   BassDword maxPlaybacks, BassDword flags) {
    Lock lock(mutex_);
    if (!initialised_) return Fail(kBassErrorInit);
    if (maxPlaybacks < 1 || maxPlaybacks > static_cast<BassDword>(kMaxChannels)) return Fail(kBassErrorIllegalParam);
    Sample* slot = FindFreeSample();
    if (slot == nullptr) return Fail(kBassErrorMemory);
    OggStream stream;
    int32_t opened = OpenSource(memory, file, offset, length, stream);
    if (opened != kBassOk) return Fail(opened);
    std::shared_ptr<SampleData> data(new SampleData());
    data->channels = stream.Channels();
    data->sampleRate = stream.SampleRate();
    std::vector<int16_t> chunk(static_cast<size_t>(kDecodeFrames) * data->channels);
    for (int got; (got = stream.Read(chunk.data(), kDecodeFrames)) > 0;) {
        // Checked before the append, so the stored data never passes the limit of 44100 * 120 =
        // 5292000 frames: 120 seconds at 44100 Hz, about 110 at 48000. On failure the partly
        // decoded data is dropped and the slot is still free.
        if (data->Frames() + static_cast<size_t>(got) > kMaxSampleFrames) return Fail(kBassErrorMemory);
        data->pcm.insert(data->pcm.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got) * data->channels);
    }
    slot->handle = NextHandle();
    slot->info = BassSampleInfo();
    slot->info.frequency = data->sampleRate;
    slot->info.volume = kBassMaxVolume;
    slot->info.flags = flags;
    // In bytes, not frames: one second of stereo at 44100 Hz gives 44100 * 2 * 2 = 176400.
    slot->info.length = static_cast<BassDword>(data->pcm.size() * sizeof(int16_t));
    slot->info.maxPlaybacks = maxPlaybacks;
    // Must follow the lines above that read data, since the move leaves it null.
    slot->data = std::move(data);
    Succeed();
    return slot->handle;
}

BassBool AudioEngine::FreeSample(BassHandle handle) {
    Lock lock(mutex_);
    Sample* sample = FindSample(handle);
    if (sample == nullptr) return Fail(kBassErrorHandle);
    for (Channel& channel : channels_) {
        // FindSample has already refused 0, so this cannot match streams or free slots, whose
        // sample field is 0.
        if (channel.sample == handle) channel = Channel();
    }
    *sample = Sample();
    return Succeed();
}

BassBool AudioEngine::GetSampleInfo(BassHandle handle, BassSampleInfo* info) {
    Lock lock(mutex_);
    Sample* sample = FindSample(handle);
    if (sample == nullptr) return Fail(kBassErrorHandle);
    if (info == nullptr) return Fail(kBassErrorIllegalParam);
    *info = sample->info;
    return Succeed();
}

// Running playbacks keep the volume, pan and loop setting they copied in SampleChannel; only later
// ones see the new values.
BassBool AudioEngine::SetSampleInfo(BassHandle handle, const BassSampleInfo* info) {
    Lock lock(mutex_);
    Sample* sample = FindSample(handle);
    if (sample == nullptr) return Fail(kBassErrorHandle);
    if (info == nullptr || info->volume > static_cast<BassDword>(kBassMaxVolume) || info->pan < -100 ||
        info->pan > 100 || info->maxPlaybacks < 1 || info->maxPlaybacks > static_cast<BassDword>(kMaxChannels))
        return Fail(kBassErrorIllegalParam);
    if (info->frequency != sample->data->sampleRate) return Fail(kBassErrorNotAvailable); // no resampling
    // The length is the sample's own; everything else becomes the default of new playbacks.
    BassDword length = sample->info.length;
    sample->info = *info;
    sample->info.length = length;
    return Succeed();
}

BassHandle AudioEngine::SampleChannel(BassHandle handle, bool onlyNew) {
    Lock lock(mutex_);
    Sample* sample = FindSample(handle);
    if (sample == nullptr) return Fail(kBassErrorHandle);
    int playbacks = 0;
    Channel* oldest = OldestPlaybackOf(handle, &playbacks);
    Channel* slot = nullptr;
    // The count can exceed the limit, because SetSampleInfo may lower it while playbacks exist.
    // The surplus is not trimmed; the oldest slot is reused. With a limit of 3 and playbacks 5, 8
    // and 9, the next call takes over the slot of 5, and handle 5 is then unknown.
    if (playbacks >= static_cast<int>(sample->info.maxPlaybacks)) {
        if (onlyNew) return Fail(kBassErrorNoChannel);
        slot = oldest;
    } else {
        slot = FindFreeSlot();
    }
    // Reached when the sample is below its own limit but the table shared with streams and other
    // samples is full.
    if (slot == nullptr) return Fail(kBassErrorNoChannel);
    *slot = Channel();
    slot->handle = NextHandle();
    slot->sample = handle;
    slot->source.reset(new PcmVoice(sample->data));
    slot->loop = (sample->info.flags & kBassSampleLoop) != 0;
    slot->volume = static_cast<int>(sample->info.volume);
    slot->pan = sample->info.pan;
    Succeed();
    return slot->handle;
}

BassBool AudioEngine::StopSample(BassHandle handle) {
    Lock lock(mutex_);
    if (FindSample(handle) == nullptr) return Fail(kBassErrorHandle);
    for (Channel& channel : channels_) {
        if (channel.handle != 0 && channel.sample == handle) channel.state = kBassActiveStopped;
    }
    return Succeed();
}

BassDword AudioEngine::IsActive(BassHandle handle) {
    Lock lock(mutex_);
    Channel* channel = Find(handle);
    if (channel == nullptr) return Fail(kBassErrorHandle);
    Succeed();
    return channel->state;
}

BassBool AudioEngine::SetFlags(BassHandle handle, BassDword flags) {
    Lock lock(mutex_);
    Channel* channel = Find(handle);
    if (channel == nullptr) return Fail(kBassErrorHandle);
    // Only the loop bit is used. MixChannel looks at it when the source runs out, so a change
    // takes effect at the next end.
    channel->loop = (flags & kBassSampleLoop) != 0;
    return Succeed();
}

// Without restart, playback goes on from where the source stands, even after StopChannel, which
// does not rewind. A source already at its end then stops again in the next mix unless it loops.
// If the rewind fails, the state stays as it was.
BassBool AudioEngine::Play(BassHandle handle, bool restart) {
    Lock lock(mutex_);
    Channel* channel = Find(handle);
    if (channel == nullptr) return Fail(kBassErrorHandle);
    if (restart && !channel->source->Rewind()) return Fail(kBassErrorFormat);
    channel->state = kBassActivePlaying;
    return Succeed();
}

BassBool AudioEngine::StopChannel(BassHandle handle) {
    Lock lock(mutex_);
    Channel* channel = Find(handle);
    if (channel == nullptr) return Fail(kBassErrorHandle);
    channel->state = kBassActiveStopped;
    return Succeed();
}

BassBool AudioEngine::Pause(BassHandle handle) {
    Lock lock(mutex_);
    Channel* channel = Find(handle);
    if (channel == nullptr) return Fail(kBassErrorHandle);
    if (channel->state != kBassActivePlaying) return Fail(kBassErrorNotPlaying);
    channel->state = kBassActivePaused;
    return Succeed();
}

BassBool AudioEngine::SetAttributes(BassHandle handle, int frequency, int volume, int pan) {
    Lock lock(mutex_);
    Channel* channel = Find(handle);
    if (channel == nullptr) return Fail(kBassErrorHandle);
    bool frequencyKept = frequency == kBassKeepFrequency || frequency == 0 || frequency == static_cast<int>(rate_);
    bool volumeValid = volume == kBassKeepVolume || (volume >= 0 && volume <= kBassMaxVolume);
    bool panValid = pan == kBassKeepPan || (pan >= -100 && pan <= 100);
    // All three values are checked before any is stored, so a refused call changes nothing.
    if (!volumeValid || !panValid) return Fail(kBassErrorIllegalParam);
    if (!frequencyKept) return Fail(kBassErrorNotAvailable); // no resampling
    if (volume != kBassKeepVolume) channel->volume = volume;
    if (pan != kBassKeepPan) channel->pan = pan;
    return Succeed();
}

BassBool AudioEngine::Refuse(int32_t code) {
    Lock lock(mutex_);
    return Fail(code);
}

BassBool AudioEngine::RefuseOn(BassHandle handle, int32_t code) {
    Lock lock(mutex_);
    return Fail(Find(handle) == nullptr ? kBassErrorHandle : code);
}

void AudioEngine::MixChannel(Channel& channel, int frames) {
    const int sourceChannels = channel.source->Channels();
    const int globalVolume = channel.sample != 0 ? sampleVolume_ : streamVolume_;
    // The divisor is 100 * 100 * 100, one factor for each volume: 50, 100 and 100 give a gain of
    // 0.5.
    const float gain = static_cast<float>(masterVolume_) * static_cast<float>(globalVolume) *
                       static_cast<float>(channel.volume) / 1.0e6f;
    // Panning only lowers the opposite side: pan 30 gives left 0.7 of the gain and leaves right at
    // the full gain.
    const float left = gain * (channel.pan > 0 ? (100 - channel.pan) / 100.0f : 1.0f);
    const float right = gain * (channel.pan < 0 ? (100 + channel.pan) / 100.0f : 1.0f);
    // One scratch buffer serves all channels in turn, so it is sized anew for the channel count of
    // this source.
    decoded_.resize(static_cast<size_t>(kDecodeFrames) * sourceChannels);
    bool rewoundEmpty = false; // a loop over a stream that yields nothing would never end
    for (int done = 0; done < frames;) {
        int want = frames - done < kDecodeFrames ? frames - done : kDecodeFrames;
        int got = channel.source->Read(decoded_.data(), want);
        if (got == 0) {
            // The order of the tests matters: Rewind is called only for a looping channel that has
            // produced frames since its last rewind. On stopping, frames already mixed stay in
            // mix_ and the rest of the block gets nothing from this channel.
            if (!channel.loop || rewoundEmpty || !channel.source->Rewind()) {
                channel.state = kBassActiveStopped;
                return;
            }
            rewoundEmpty = true;
            continue;
        }
        rewoundEmpty = false;
        float* out = mix_.data() + static_cast<size_t>(done) * kOutputChannels;
        for (int i = 0; i < got; ++i) {
            const int16_t* frame = decoded_.data() + static_cast<size_t>(i) * sourceChannels;
            out[2 * i] += left * frame[0];
            // For mono the index is 0, so both sides get the same sample; for stereo it is 1.
            // OpenSource admits no other channel counts.
            out[2 * i + 1] += right * frame[sourceChannels - 1];
        }
        done += got;
    }
}

void AudioEngine::Render(int16_t* out, int frames) {
    Lock lock(mutex_);
    // Zeroed for each block, because MixChannel adds to what is there.
    mix_.assign(static_cast<size_t>(frames) * kOutputChannels, 0.0f);
    if (started_) {
        for (Channel& channel : channels_) {
            if (channel.handle != 0 && channel.state == kBassActivePlaying) MixChannel(channel, frames);
        }
    }
    for (size_t i = 0; i < mix_.size(); ++i) {
        float value = std::nearbyint(mix_[i]);
        // Clamped only after all channels are summed, so the sum may pass the 16-bit range on the
        // way: 30000 + 10000 becomes 32767. The clamp must precede the cast, as converting an
        // out-of-range float to int16_t is undefined.
        out[i] = static_cast<int16_t>(value > 32767.0f ? 32767.0f : (value < -32768.0f ? -32768.0f : value));
    }
}
