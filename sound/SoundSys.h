#pragma once
// The wrapper over the audio library: opens the device, keeps the output, stream and sample
// volumes and holds the loaded samples and streams in g_SoundSamples and g_SoundStreams,
// addressed by their index carried in a ResourceHandle. An operation given an index outside
// its list does nothing. The library is called only through g_BassEntryPoints.

#include <cstdint>

#include "render/ResourceHandle.h"
#include "sound/BassApi.h"

class SoundSys {
public:
    int initialised;           // 1 after a successful BASS_Init
    int has3D;                 // 0 when BASS_Init failed for want of 3D sound
    uint8_t masterVolume;      // output volume to apply at Init (written by the application)
    uint8_t savedSystemVolume; // output volume found at Init, restored at Shutdown
    uint8_t streamVolume;
    uint8_t sampleVolume;

    SoundSys();
    // Shuts down: the ways out that never reach Close (the test window's close box, WM_QUIT)
    // still free the device and delete the library's temporary file.
    ~SoundSys();
    SoundSys(const SoundSys&) = delete;
    SoundSys& operator=(const SoundSys&) = delete;

    // Loads the library and opens the default device; without a usable library or device
    // the wrapper stays uninitialised and the system runs silent.
    void Init(void* window);
    // When initialised: restores the output volume, frees every sample and stream and closes
    // the device. Then unloads the library whenever it is loaded, also after a failed Init.
    void Shutdown();

    // Volumes 0 to 100 (larger values are clamped); only when initialised.
    void SetMasterVolume(uint8_t volume);
    void SetStreamVolume(uint8_t volume);
    void SetSampleVolume(uint8_t volume);
    void SetListener(const float position[3], const float front[3], const float top[3]);

    // Loaders append a record (loaded 0 when the library refused) and return its index;
    // a file already loaded under the same name returns its existing index.
    ResourceHandle LoadSample(const char* fileName, BassDword flags);
    ResourceHandle LoadSampleFromMemory(const void* data, BassDword length, BassDword flags);
    ResourceHandle LoadStream(const char* fileName, BassDword flags);
    ResourceHandle LoadStreamFromMemory(const void* data, BassDword length, BassDword flags);

    void PlaySample(ResourceHandle index, int loop);
    void PauseSample(ResourceHandle index);
    void ResumeSample(ResourceHandle index);
    void StopSample(ResourceHandle index);
    void SetSampleDefaults(ResourceHandle index, int frequency, int volume, int pan);
    void SetSampleAttributes(ResourceHandle index, int frequency, int volume, int pan);
    void SetSample3DAttributes(ResourceHandle index, float minDistance, float maxDistance, int insideAngle,
                               int outsideAngle, int outsideVolume);
    void SetSample3DPosition(ResourceHandle index, float x, float y, float z, float vx, float vy, float vz);
    // Frees the sample and removes its record: the indices of later records drop by one.
    void FreeSample(ResourceHandle index);

    void PlayStream(ResourceHandle index, int loop);
    void PauseStream(ResourceHandle index);
    void ResumeStream(ResourceHandle index);
    void StopStream(ResourceHandle index);
    void SetStreamDefaults(ResourceHandle index, int frequency, int volume, int pan);
    void SetStreamAttributes(ResourceHandle index, int frequency, int volume, int pan);
    void SetStreamSync(ResourceHandle index, BassDword syncType, BassSyncProc callback);
    // Frees the stream and removes its record: the indices of later records drop by one.
    void FreeStream(ResourceHandle index);
};
