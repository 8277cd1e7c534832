// The scene's sound start-up and shut-down against the fake library: which settings open the
// device, when the music is looked up, streamed in place and looped, the volumes, the log
// line, and which settings shut the device down again.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "frame/config/LogFile.h"
#include "scene/SceneSoundSteps.h"
#include "sound/BassEntryPoints.h"
#include "tests/sound/FakeBass.h"

namespace {

// Each case runs StartSceneSound with one mix of settings and resource, then compares the calls
// recorded by the fake library with a list built from the case's expectations. The resource
// callbacks are plain functions, so their answers and counts sit in statics that SetUp resets
// together with the global fake. The recorded calls are taken once after the start and once after
// the stop, so each comparison sees its own phase alone. The log is closed before its text is read
// back.
typedef std::vector<std::string> Calls;
void* const kWindow = reinterpret_cast<void*>(0x1234);
// Only the first four bytes are given and the rest are zero. The test checks its size, 32, as the
// stream length and its address as the memory the stream reads.
const unsigned char kMusic[32] = {'O', 'g', 'g', 'S'};

// The executable's resources as the steps see them.
struct FakeResources {
    static bool musicFound;
    static int musicLookups;
    static int archiveMaps;

    // A missing resource is reported as a null pointer with size 0, and the lookup is counted
    // either way.
    static const void* FindMusic(uint32_t* size)
    {
        ++musicLookups;
        *size = musicFound ? sizeof kMusic : 0;
        return musicFound ? kMusic : nullptr;
    }
    static void MapArchive() { ++archiveMaps; }
};
bool FakeResources::musicFound = true;
int FakeResources::musicLookups = 0;
int FakeResources::archiveMaps = 0;
const SceneSoundResources kResources = {FakeResources::FindMusic, FakeResources::MapArchive};

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

Calls Joined(const Calls& first, const Calls& second)
{
    Calls joined = first;
    joined.insert(joined.end(), second.begin(), second.end());
    return joined;
}

// The settings and musicFound are inputs; deviceOpened and musicPlayed are the outcomes expected
// from them.
struct Case {
    const char* name;
    int32_t music;
    int32_t sfx;
    bool musicFound;
    bool deviceOpened;
    bool musicPlayed;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class SceneSoundStepsTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        g_FakeBass.Reset();
        g_FakeBass.volume = 77; // the system's output volume before the run
        ClearBassEntryPoints();
        FakeResources::musicFound = GetParam().musicFound;
        FakeResources::musicLookups = 0;
        FakeResources::archiveMaps = 0;
        logPath = testing::TempDir() + "scene_sound_log_" + GetParam().name + ".txt";
        // The whole log is compared, so text left by an earlier run must not be there.
        std::remove(logPath.c_str());
    }
    void TearDown() override
    {
        ClearBassEntryPoints();
        std::remove(logPath.c_str());
    }

    std::string logPath;
};

TEST_P(SceneSoundStepsTest, StartsWhatTheSettingsAskForAndStopsOnlyWhatItStarted)
{
    const Case& c = GetParam();
    SaverSettings settings = {};
    settings.Music = c.music;
    settings.SFX = c.sfx;
    // The sum is 296, or 0x128; its low byte 0x28 is the 40 expected in BASS_SetVolume.
    settings.MusicVolume = 256 + 40; // only the low byte is the volume
    LogFile log(nullptr);
    log.Open(logPath.c_str());
    SoundSys sound;
    ResourceHandle musicStream;

    StartSceneSound(settings, kWindow, kResources, sound, musicStream, log);

    const Calls device = {"BASS_Init(1,44100,4,0x1234,(nil))", "BASS_Start", "BASS_GetVolume",
                          "BASS_SetVolume(40)", "BASS_Set3DFactors(-1,1,-1)", "BASS_Apply3D",
                          "BASS_SetConfig(4,100)", "BASS_SetConfig(5,70)"};
    const Calls music = {"BASS_StreamCreateFile(1,mem,0,32,0)", "BASS_ChannelPlay(100,1)",
                         "BASS_ChannelSetFlags(100,4)"};
    EXPECT_EQ(g_FakeBass.TakeCalls(), Joined(c.deviceOpened ? device : Calls{}, c.musicPlayed ? music : Calls{}));
    EXPECT_EQ(g_FakeBass.loads, c.deviceOpened ? 1 : 0);
    EXPECT_EQ(sound.initialised, c.deviceOpened ? 1 : 0);
    EXPECT_EQ(sound.streamVolume, c.deviceOpened ? 70 : 100);
    // The count follows the setting, not the result: MusicWithoutItsResource looks once and plays
    // nothing.
    EXPECT_EQ(FakeResources::musicLookups, c.music ? 1 : 0);
    EXPECT_EQ(FakeResources::archiveMaps, c.sfx ? 1 : 0);
    // The stream reads the resource's own bytes in place.
    EXPECT_EQ(g_FakeBass.streamMemory, c.musicPlayed ? kMusic : nullptr);
    EXPECT_EQ(musicStream.id, c.musicPlayed ? 0 : -1);
    log.Close();
    EXPECT_EQ(ReadFile(logPath), "Log started\n\nSoundSys Init Comlete.\n\nLog finished\n");

    StopSceneSound(settings, sound);
    // The volume saved at the start, 77, goes back first, and the stream is freed before the
    // device is stopped and closed.
    const Calls closed = Joined(Joined({"BASS_SetVolume(77)"}, c.musicPlayed ? Calls{"BASS_StreamFree(100)"} : Calls{}),
                                {"BASS_Stop", "BASS_Free"});
    EXPECT_EQ(g_FakeBass.TakeCalls(), c.deviceOpened ? closed : Calls{});
    EXPECT_EQ(g_FakeBass.unloads, c.deviceOpened ? 1 : 0);
}

// GoogleTest needs these names to be unique and free of spaces; they also keep the cases' log
// files apart.
INSTANTIATE_TEST_SUITE_P(Settings, SceneSoundStepsTest,
                         ::testing::Values(Case{"Silent", 0, 0, true, false, false},
                                           Case{"SfxOnlyOpensTheDeviceWithoutMusic", 0, 1, true, true, false},
                                           Case{"Music", 1, 0, true, true, true},
                                           Case{"MusicAndSfx", 1, 1, true, true, true},
                                           Case{"MusicWithoutItsResource", 1, 0, false, true, false}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
