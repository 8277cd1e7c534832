// Runs the saver's music path for a while: MusicVolume as the master volume, the sample and
// stream volumes, the stored music (or an Ogg file) played looped, then the shut-down.
// Usage: sound_play_probe VOLUME MILLISECONDS [FILE.ogg]
// Prints what happened, one fact a line, for the playback test to check.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "resources/ResourceIds.h"
#include "sound/BassLoader.h"
#include "sound/SoundRecords.h"
#include "sound/SoundSys.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: sound_play_probe VOLUME MILLISECONDS [FILE.ogg]\n");
        return 2;
    }
    SoundSys sound;
    sound.masterVolume = static_cast<uint8_t>(std::atoi(argv[1]) & 0xFF);
    sound.Init(NULL);
    sound.SetSampleVolume(100);
    sound.SetStreamVolume(70);
    ResourceHandle music;
    if (argc > 3) {
        music = sound.LoadStream(argv[3], 0);
    } else {
        HRSRC found = FindResourceA(NULL, MAKEINTRESOURCEA(IDR_MUSIC), "SOUND");
        DWORD size = found ? SizeofResource(NULL, found) : 0;
        HGLOBAL loaded = size > 0 ? LoadResource(NULL, found) : NULL;
        if (loaded != NULL) music = sound.LoadStreamFromMemory(LockResource(loaded), size, 0);
    }
    sound.PlayStream(music, 1);
    const std::string temp = g_BassTempPath;
    std::printf("initialised %d\nmaster %d\nloaded %d\ntemp %s\n", sound.initialised, sound.masterVolume,
                music.IsNone() ? 0 : g_SoundStreams[music.id].loaded, temp.c_str());
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(std::atoi(argv[2])));
    sound.Shutdown();
    std::printf("temp_exists_after %d\n", GetFileAttributesA(temp.c_str()) != INVALID_FILE_ATTRIBUTES ? 1 : 0);
    return sound.initialised == 0 ? 0 : 1;
}
