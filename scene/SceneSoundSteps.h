#pragma once
// The decisions of SceneApp's sound start-up and shut-down, apart from Win32: the settings say
// whether the wrapper opens the device and whether the music plays; the executable's
// resources come in through SceneSoundResources, so the steps run natively against a fake
// audio library.

#include <cstdint>

#include "frame/config/LogFile.h"
#include "frame/config/SaverSettings.h"
#include "render/ResourceHandle.h"
#include "sound/SoundSys.h"

struct SceneSoundResources {
    // The bytes of "SOUND" 468 with their size; null when it is missing, empty or not loadable.
    const void* (*findMusic)(uint32_t* size);
    // Maps the media archive (SFX on); the scene has no sound effects to load from it.
    void (*mapMediaArchive)();
};

// InitSound: the device opened with MusicVolume as the output volume, the sample and stream
// volumes, the music streamed in place and looped (its index in musicStream, untouched when
// there is no music), then the log line, whatever happened before.
void StartSceneSound(const SaverSettings& settings, void* window, const SceneSoundResources& resources,
                     SoundSys& sound, ResourceHandle& musicStream, LogFile& log);

// ShutdownSound: only when StartSceneSound started the sound system.
void StopSceneSound(const SaverSettings& settings, SoundSys& sound);
