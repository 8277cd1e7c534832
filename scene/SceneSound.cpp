// The music's Win32 side: "SOUND" 468 found in the executable's resources and the media
// archive mapped; what is started and when is decided in SceneSoundSteps.
#include "archive/Archive.h"
#include "resources/ResourceIds.h"
#include "scene/SceneApp.h"
#include "scene/SceneSoundSteps.h"

namespace {

const void* FindMusicResource(uint32_t* size)
{
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(IDR_MUSIC), "SOUND");
    *size = found != nullptr ? SizeofResource(nullptr, found) : 0;
    HGLOBAL loaded = *size > 0 ? LoadResource(nullptr, found) : nullptr;
    return loaded != nullptr ? LockResource(loaded) : nullptr;
}

void MapMediaArchive()
{
    MemoryFile archive = {};
    LoadMediaData(&archive, IDR_MEDIA_ARCHIVE);
}

const SceneSoundResources kExecutableResources = {FindMusicResource, MapMediaArchive};

} // namespace

void SceneApp::InitSound()
{
    StartSceneSound(settings, mainWindow, kExecutableResources, sound, musicStream, log);
}

void SceneApp::ShutdownSound() { StopSceneSound(settings, sound); }
