/*
 * Plays samples and streams through the bound audio library, keeping a record of each in two
 * global lists that callers address by index. Loading appends a record even when the library
 * refuses the sound, and the playing and setting methods look the record up and do nothing if it
 * has no handle. Init must succeed before the volume and listener setters have any effect, while
 * the record methods only need the entry points to be bound. A sample plays on a channel obtained
 * at each start, whereas a stream's handle is its own channel. Shutdown restores the system
 * volume, frees the sounds and unloads the library.
 */
#include "sound/SoundSys.h"

#include <cstring>

#include "sound/BassEntryPoints.h"
#include "sound/BassLoader.h"
#include "sound/SoundRecords.h"

namespace {

const BassDword kInitFrequency = 44100;

// The library is called only while its entry points are bound: after a failed load or after
// Shutdown has unloaded it, the records stay but nothing reaches the library.
bool LibraryBound() { return BassEntryPointsUsable() != 0; }

// Registry values may exceed the library's range (MusicVolume 250): clamp at the boundary.
uint8_t ClampVolume(uint8_t volume) { return volume > kBassMaxVolume ? kBassMaxVolume : volume; }

// Keeps at most 127 characters. strncpy writes no terminator when the name fills the space, hence
// the explicit one.
void CopyName(char (&field)[kSoundNameLength], const char* name) {
    std::strncpy(field, name, kSoundNameLength - 1);
    field[kSoundNameLength - 1] = '\0';
}

template <typename Record>
bool ValidIndex(const std::vector<Record>& list, ResourceHandle index) {
    // The lower bound has to be tested too, because the id is signed and goes straight into the
    // vector.
    return index.id >= 0 && index.id < static_cast<int32_t>(list.size());
}

// The pointer leads into the vector, so it must not be kept across a load or a free, which can
// move the records.
template <typename Record>
Record* LoadedRecord(std::vector<Record>& list, ResourceHandle index) {
    if (!ValidIndex(list, index) || !LibraryBound()) return nullptr;
    Record& record = list[index.id];
    return record.loaded ? &record : nullptr;
}

template <typename Record>
void FillRecord(Record& record, BassHandle handle, const char* name) {
    // The record constructors set nothing, so this is what makes channel, position and velocity 0.
    // It stays valid only while the records hold plain data; a std::string member would be
    // destroyed by it.
    std::memset(static_cast<void*>(&record), 0, sizeof record); // a plain record
    record.handle = handle;
    CopyName(record.name, name);
    record.loaded = handle != 0 ? 1 : 0;
}

// Compares with names as they are stored, so the caller must first cut its name with CopyName, or
// a longer one would never match.
template <typename Record>
ResourceHandle FindByName(const std::vector<Record>& list, const char* storedName) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (std::strcmp(list[i].name, storedName) == 0) return ResourceHandle(static_cast<int32_t>(i));
    }
    return ResourceHandle();
}

// A handle of 0 is recorded as well, so the caller still gets a valid index and LoadedRecord turns
// later calls on it into no-ops.
template <typename Record>
ResourceHandle Append(std::vector<Record>& list, BassHandle handle, const char* name) {
    list.emplace_back();
    FillRecord(list.back(), handle, name);
    return ResourceHandle(static_cast<int32_t>(list.size() - 1));
}

// Shared by the sample and stream defaults: -1 leaves a value, so do values out of range.
void ApplyDefaults(BassHandle handle, int frequency, int volume, int pan) {
    // The current settings are read first and written back whole, so a value that is left alone
    // keeps what the library had. A frequency of 22050 is taken, while 50 is ignored. For pan, -1
    // lies inside the range but still means leave it.
    BassSampleInfo info = {};
    if (!g_BassEntryPoints.BASS_SampleGetInfo(handle, &info)) return;
    if (frequency != -1 && frequency >= 100 && frequency <= 100000) info.frequency = static_cast<BassDword>(frequency);
    if (volume != -1 && volume >= 0 && volume <= 100) info.volume = static_cast<BassDword>(volume);
    if (pan != -1 && pan >= -100 && pan <= 100) info.pan = pan;
    g_BassEntryPoints.BASS_SampleSetInfo(handle, &info);
}

void ApplyLoopFlag(BassHandle channel, int loop) {
    // The flag is set on every start, so a sound that looped last time stops looping when it is
    // played with loop 0.
    g_BassEntryPoints.BASS_ChannelSetFlags(channel, loop ? kBassSampleLoop : 0);
}

} // namespace

// Clears the global lists, so constructing a second object would drop the records of the first.
SoundSys::SoundSys()
    : initialised(0), has3D(1), masterVolume(100), savedSystemVolume(100), streamVolume(100), sampleVolume(100) {
    g_SoundSamples.clear();
    g_SoundStreams.clear();
}

void SoundSys::Init(void* window) {
    if (!LoadBassLibrary()) return;
    if (g_BassEntryPoints.BASS_Init(kBassDefaultDevice, kInitFrequency, kBassDevice3D, window, nullptr)) {
        // Set before SetMasterVolume below, which returns at once while this is 0.
        initialised = 1;
        g_BassEntryPoints.BASS_Start();
        // Read before SetMasterVolume changes it, so that Shutdown can put back the volume found
        // at the start.
        savedSystemVolume = static_cast<uint8_t>(g_BassEntryPoints.BASS_GetVolume() & 0xFF);
        SetMasterVolume(masterVolume);
    } else {
        // The error code describes the latest library call, so it is fetched before any other
        // call.
        if (g_BassEntryPoints.BASS_ErrorGetCode() == kBassErrorNo3D) has3D = 0;
        initialised = 0;
    }
    // Negative factors leave the distance and Doppler settings as they are; only the rolloff is
    // set. BASS holds 3D changes back until BASS_Apply3D.
    g_BassEntryPoints.BASS_Set3DFactors(-1.0f, 1.0f, -1.0f);
    g_BassEntryPoints.BASS_Apply3D();
}

// Harmless after an explicit Shutdown: by then initialised is 0 and the entry points are cleared,
// so both blocks are skipped.
SoundSys::~SoundSys() { Shutdown(); }

void SoundSys::Shutdown() {
    if (initialised) {
        // Must come while initialised is still 1 and before BASS_Free. It also overwrites
        // masterVolume with the restored value.
        SetMasterVolume(savedSystemVolume);
        for (const SampleRecord& sample : g_SoundSamples) {
            g_BassEntryPoints.BASS_SampleStop(sample.handle);
            g_BassEntryPoints.BASS_SampleFree(sample.handle);
        }
        for (const StreamRecord& stream : g_SoundStreams) g_BassEntryPoints.BASS_StreamFree(stream.handle);
        g_BassEntryPoints.BASS_Stop();
        g_BassEntryPoints.BASS_Free();
    }
    // Also after a failed BASS_Init (no audio device) the library and its temporary copy
    // are still there: they go too, or every run would leave a copy behind.
    if (LibraryBound()) UnloadBassLibrary();
    initialised = 0;
}

// A volume given before Init succeeds is dropped, not remembered. A value of 250 is stored and
// sent as 100.
void SoundSys::SetMasterVolume(uint8_t volume) {
    if (!initialised) return;
    masterVolume = ClampVolume(volume);
    g_BassEntryPoints.BASS_SetVolume(masterVolume);
}

void SoundSys::SetStreamVolume(uint8_t volume) {
    if (!initialised) return;
    streamVolume = ClampVolume(volume);
    // This is a library-wide setting, so it also covers streams loaded later, with no need to walk
    // the list.
    g_BassEntryPoints.BASS_SetConfig(kBassConfigGVolStream, streamVolume);
}

void SoundSys::SetSampleVolume(uint8_t volume) {
    if (!initialised) return;
    sampleVolume = ClampVolume(volume);
    g_BassEntryPoints.BASS_SetConfig(kBassConfigGVolSample, sampleVolume);
}

void SoundSys::SetListener(const float position[3], const float front[3], const float top[3]) {
    if (!initialised) return;
    BassVector3 where = {position[0], position[1], position[2]};
    BassVector3 facing = {front[0], front[1], front[2]};
    BassVector3 up = {top[0], top[1], top[2]};
    // The null velocity leaves the listener's velocity unchanged. The new placement takes effect
    // at the next BASS_Apply3D, which SetSample3DPosition and SetSample3DAttributes issue.
    g_BassEntryPoints.BASS_Set3DPosition(&where, nullptr, &facing, &up);
}

// Loading a name that is already listed returns the existing index, and the flags of the second
// call are ignored.
ResourceHandle SoundSys::LoadSample(const char* fileName, BassDword flags) {
    if (fileName == nullptr) return ResourceHandle();
    char storedName[kSoundNameLength];
    CopyName(storedName, fileName);
    ResourceHandle existing = FindByName(g_SoundSamples, storedName);
    if (!existing.IsNone()) return existing;
    // The full name goes to the library; only the record holds the cut one. The 1 before the flags
    // allows one playback at a time.
    BassHandle handle = LibraryBound() ? g_BassEntryPoints.BASS_SampleLoad(0, fileName, 0, 0, 1, flags) : 0;
    return Append(g_SoundSamples, handle, fileName);
}

// There is no lookup by name here, so each call adds a new record, even for the same data.
ResourceHandle SoundSys::LoadSampleFromMemory(const void* data, BassDword length, BassDword flags) {
    BassHandle handle = LibraryBound() ? g_BassEntryPoints.BASS_SampleLoad(1, data, 0, length, 1, flags) : 0;
    return Append(g_SoundSamples, handle, "Sample");
}

ResourceHandle SoundSys::LoadStream(const char* fileName, BassDword flags) {
    if (fileName == nullptr) return ResourceHandle();
    char storedName[kSoundNameLength];
    CopyName(storedName, fileName);
    ResourceHandle existing = FindByName(g_SoundStreams, storedName);
    if (!existing.IsNone()) return existing;
    BassHandle handle = LibraryBound() ? g_BassEntryPoints.BASS_StreamCreateFile(0, fileName, 0, 0, flags) : 0;
    return Append(g_SoundStreams, handle, fileName);
}

// BASS plays a memory stream directly from the caller's buffer, so data must stay valid until the
// stream is freed.
ResourceHandle SoundSys::LoadStreamFromMemory(const void* data, BassDword length, BassDword flags) {
    BassHandle handle = LibraryBound() ? g_BassEntryPoints.BASS_StreamCreateFile(1, data, 0, length, flags) : 0;
    return Append(g_SoundStreams, handle, "Stream");
}

void SoundSys::PlaySample(ResourceHandle index, int loop) {
    SampleRecord* sample = LoadedRecord(g_SoundSamples, index);
    // A sample that is playing or paused is left alone, so repeated calls do not restart it.
    // Before the first start the channel is 0, which BASS reports as stopped.
    if (sample == nullptr || g_BassEntryPoints.BASS_ChannelIsActive(sample->channel) != kBassActiveStopped) return;
    // The 0 lets the library hand back a channel it already used for this sample. The result is
    // stored because the pause, stop and attribute methods act on it.
    sample->channel = g_BassEntryPoints.BASS_SampleGetChannel(sample->handle, 0);
    g_BassEntryPoints.BASS_ChannelPlay(sample->channel, 1);
    ApplyLoopFlag(sample->channel, loop);
}

// The pause, resume and stop of a sample act only on a channel that is still active.
static SampleRecord* ActiveSample(ResourceHandle index) {
    SampleRecord* sample = LoadedRecord(g_SoundSamples, index);
    // A paused channel is not stopped, which is how ResumeSample can reach it.
    if (sample == nullptr || g_BassEntryPoints.BASS_ChannelIsActive(sample->channel) == kBassActiveStopped) return nullptr;
    return sample;
}

void SoundSys::PauseSample(ResourceHandle index) {
    if (SampleRecord* sample = ActiveSample(index)) g_BassEntryPoints.BASS_ChannelPause(sample->channel);
}

void SoundSys::ResumeSample(ResourceHandle index) {
    // Restart 0 continues from the paused position, where PlaySample passes 1 to begin again.
    if (SampleRecord* sample = ActiveSample(index)) g_BassEntryPoints.BASS_ChannelPlay(sample->channel, 0);
}

void SoundSys::StopSample(ResourceHandle index) {
    if (SampleRecord* sample = ActiveSample(index)) g_BassEntryPoints.BASS_ChannelStop(sample->channel);
}

// Changes the sample itself, so the values count for channels obtained later, from the next start
// on; SetSampleAttributes changes the current channel.
void SoundSys::SetSampleDefaults(ResourceHandle index, int frequency, int volume, int pan) {
    if (SampleRecord* sample = LoadedRecord(g_SoundSamples, index)) ApplyDefaults(sample->handle, frequency, volume, pan);
}

// Here -101 leaves the pan as it is, and -1 is a real pan value, unlike in SetSampleDefaults.
// Before the first PlaySample there is no channel to change.
void SoundSys::SetSampleAttributes(ResourceHandle index, int frequency, int volume, int pan) {
    if (SampleRecord* sample = LoadedRecord(g_SoundSamples, index))
        g_BassEntryPoints.BASS_ChannelSetAttributes(sample->channel, frequency, volume, pan);
}

void SoundSys::SetSample3DAttributes(ResourceHandle index, float minDistance, float maxDistance, int insideAngle,
                                     int outsideAngle, int outsideVolume) {
    SampleRecord* sample = LoadedRecord(g_SoundSamples, index);
    if (sample == nullptr) return;
    g_BassEntryPoints.BASS_ChannelSet3DAttributes(sample->channel, 0, minDistance, maxDistance, insideAngle,
                                                  outsideAngle, outsideVolume);
    // Without this call the new 3D attributes would stay pending.
    g_BassEntryPoints.BASS_Apply3D();
}

void SoundSys::SetSample3DPosition(ResourceHandle index, float x, float y, float z, float vx, float vy, float vz) {
    SampleRecord* sample = LoadedRecord(g_SoundSamples, index);
    if (sample == nullptr) return;
    const float position[3] = {x, y, z};
    const float velocity[3] = {vx, vy, vz};
    // The record keeps the last position and velocity given, whether or not the library accepts
    // them for the channel.
    std::memcpy(sample->position, position, sizeof position);
    std::memcpy(sample->velocity, velocity, sizeof velocity);
    BassVector3 where = {x, y, z};
    BassVector3 speed = {vx, vy, vz};
    g_BassEntryPoints.BASS_ChannelSet3DPosition(sample->channel, &where, nullptr, &speed);
    g_BassEntryPoints.BASS_Apply3D();
}

void SoundSys::FreeSample(ResourceHandle index) {
    // Checks only the index, so records of refused samples, and those left after Shutdown, can be
    // removed too.
    if (!ValidIndex(g_SoundSamples, index)) return;
    if (LibraryBound()) g_BassEntryPoints.BASS_SampleFree(g_SoundSamples[index.id].handle);
    // Later records move down by one: after freeing index 1 of four, the old 2 and 3 are 1 and 2.
    // Callers holding higher indices must adjust them.
    g_SoundSamples.erase(g_SoundSamples.begin() + index.id);
}

void SoundSys::PlayStream(ResourceHandle index, int loop) {
    StreamRecord* stream = LoadedRecord(g_SoundStreams, index);
    if (stream == nullptr) return;
    // Unlike PlaySample, this does not check for a running channel, so a stream already playing
    // starts again from the beginning.
    g_BassEntryPoints.BASS_ChannelPlay(stream->handle, 1);
    ApplyLoopFlag(stream->handle, loop);
}

void SoundSys::PauseStream(ResourceHandle index) {
    if (StreamRecord* stream = LoadedRecord(g_SoundStreams, index)) g_BassEntryPoints.BASS_ChannelPause(stream->handle);
}

void SoundSys::ResumeStream(ResourceHandle index) {
    if (StreamRecord* stream = LoadedRecord(g_SoundStreams, index)) g_BassEntryPoints.BASS_ChannelPlay(stream->handle, 0);
}

void SoundSys::StopStream(ResourceHandle index) {
    if (StreamRecord* stream = LoadedRecord(g_SoundStreams, index)) g_BassEntryPoints.BASS_ChannelStop(stream->handle);
}

void SoundSys::SetStreamDefaults(ResourceHandle index, int frequency, int volume, int pan) {
    if (StreamRecord* stream = LoadedRecord(g_SoundStreams, index)) ApplyDefaults(stream->handle, frequency, volume, pan);
}

void SoundSys::SetStreamAttributes(ResourceHandle index, int frequency, int volume, int pan) {
    if (StreamRecord* stream = LoadedRecord(g_SoundStreams, index))
        g_BassEntryPoints.BASS_ChannelSetAttributes(stream->handle, frequency, volume, pan);
}

// The sync's handle is not kept, so it lasts until the stream is freed. BASS can call the callback
// from a thread of its own, so what the callback touches must allow for that.
void SoundSys::SetStreamSync(ResourceHandle index, BassDword syncType, BassSyncProc callback) {
    if (StreamRecord* stream = LoadedRecord(g_SoundStreams, index))
        g_BassEntryPoints.BASS_ChannelSetSync(stream->handle, syncType, 0, callback, 0);
}

void SoundSys::FreeStream(ResourceHandle index) {
    if (!ValidIndex(g_SoundStreams, index)) return;
    if (LibraryBound()) g_BassEntryPoints.BASS_StreamFree(g_SoundStreams[index.id].handle);
    // Moves the later streams down by one, as FreeSample does with samples.
    g_SoundStreams.erase(g_SoundStreams.begin() + index.id);
}
