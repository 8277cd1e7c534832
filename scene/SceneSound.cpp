// The music: "SOUND" 468 streamed in place from the executable's resources, looped.
#include "archive/Archive.h"
#include "resources/ResourceIds.h"
#include "scene/SceneApp.h"

namespace {

constexpr uint8_t kSampleVolume = 100;
constexpr uint8_t kStreamVolume = 70;

bool SoundWanted(const SaverSettings& settings) { return settings.Music || settings.SFX; }

} // namespace

void SceneApp::InitSound()
{
    if (SoundWanted(settings)) {
        sound.masterVolume = static_cast<uint8_t>(settings.MusicVolume & 0xFF);
        sound.Init(mainWindow);
        sound.SetSampleVolume(kSampleVolume);
        sound.SetStreamVolume(kStreamVolume);
    }
    if (settings.SFX) {
        MemoryFile archive = {}; // the scene has no sound effects to load from it
        LoadMediaData(&archive, IDR_MEDIA_ARCHIVE);
    }
    if (settings.Music) {
        HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(IDR_MUSIC), "SOUND");
        const DWORD size = found != nullptr ? SizeofResource(nullptr, found) : 0;
        HGLOBAL loaded = size > 0 ? LoadResource(nullptr, found) : nullptr;
        const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
        if (data != nullptr) {
            // The resource stays mapped for the whole run, so the stream reads it in place.
            musicStream = sound.LoadStreamFromMemory(data, size, 0);
            sound.PlayStream(musicStream, 1);
        }
    }
    log.Write("SoundSys Init Comlete.");
}

void SceneApp::ShutdownSound()
{
    if (SoundWanted(settings)) sound.Shutdown();
}
