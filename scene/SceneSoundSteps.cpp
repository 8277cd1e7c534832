#include "scene/SceneSoundSteps.h"

namespace {

constexpr uint8_t kSampleVolume = 100;
constexpr uint8_t kStreamVolume = 70;
constexpr int kLoop = 1;

// Music or SFX on: the sound system is started at InitSound and shut down at ShutdownSound.
bool SoundWanted(const SaverSettings& settings) { return settings.Music || settings.SFX; }

} // namespace

void StartSceneSound(const SaverSettings& settings, void* window, const SceneSoundResources& resources,
                     SoundSys& sound, ResourceHandle& musicStream, LogFile& log)
{
    if (SoundWanted(settings)) {
        sound.masterVolume = static_cast<uint8_t>(settings.MusicVolume & 0xFF);
        sound.Init(window);
        sound.SetSampleVolume(kSampleVolume);
        sound.SetStreamVolume(kStreamVolume);
    }
    if (settings.SFX) resources.mapMediaArchive();
    if (settings.Music) {
        uint32_t size = 0;
        const void* data = resources.findMusic(&size);
        if (data != nullptr) {
            // The resource stays mapped for the whole run, so the stream reads it in place.
            musicStream = sound.LoadStreamFromMemory(data, size, 0);
            sound.PlayStream(musicStream, kLoop);
        }
    }
    log.Write("SoundSys Init Comlete.");
}

void StopSceneSound(const SaverSettings& settings, SoundSys& sound)
{
    if (SoundWanted(settings)) sound.Shutdown();
}
