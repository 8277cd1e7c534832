// The audio-library loader and the wrapper on Windows, with the real audio DLL and the music
// stored as resources of this program, in a prefix without an audio device.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "resources/ResourceIds.h"
#include "sound/BassEntryPoints.h"
#include "sound/BassLoader.h"
#include "sound/SoundRecords.h"
#include "sound/SoundSys.h"

namespace {

// A temporary folder of this run's own, so that other programs in the prefix making or
// removing "bas" files cannot disturb the counts below.
class PrivateTempFolder : public ::testing::Environment {
public:
    void SetUp() override {
        char base[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        wsprintfA(folder_, "%ssound-loader-%lu\\", base, GetCurrentProcessId());
        CreateDirectoryA(folder_, NULL);
        SetEnvironmentVariableA("TMP", folder_);
        SetEnvironmentVariableA("TEMP", folder_);
    }
    void TearDown() override { RemoveDirectoryA(folder_); }

private:
    char folder_[MAX_PATH];
};
::testing::Environment* const kPrivateTemp = ::testing::AddGlobalTestEnvironment(new PrivateTempFolder);

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string TempDirectory() {
    char directory[MAX_PATH];
    GetTempPathA(MAX_PATH, directory);
    return directory;
}

int CountTempLibraries() {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((TempDirectory() + "bas*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do ++count;
    while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

std::string BesideThisProgram(const char* name) {
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of("\\/") + 1) + name;
}

bool IsTempLibraryName(const std::string& path) {
    const std::string directory = TempDirectory();
    return path.compare(0, directory.size(), directory) == 0 && path.compare(directory.size(), 3, "bas") == 0;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL);
    CloseHandle(file);
    return written == bytes.size();
}

TEST(BassLoader, LoadsTheStoredLibraryAndBindsEveryName) {
    ASSERT_NE(TempDirectory().find("sound-loader-"), std::string::npos);
    ASSERT_EQ(LoadBassLibrary(), 1);
    ASSERT_NE(g_BassModule, (HMODULE)NULL);
    const std::string path = g_BassTempPath;
    EXPECT_TRUE(IsTempLibraryName(path)) << path;
    EXPECT_TRUE(FileExists(path));
    for (const BassBinding& binding : kBassFirstTable) {
        BassUnusedProc proc;
        memcpy(&proc, binding.slot, sizeof proc);
        EXPECT_NE(proc, nullptr) << binding.name;
    }
    // A name the system never calls fails harmlessly.
    typedef BassDword(BASSAPI * NotOffered)();
    EXPECT_EQ(reinterpret_cast<NotOffered>(g_BassEntryPoints.BASS_GetVersion)(), 0u);
    EXPECT_EQ(g_BassEntryPoints.BASS_ErrorGetCode(), kBassErrorNotAvailable);
    UnloadBassLibrary();
    EXPECT_EQ(g_BassModule, (HMODULE)NULL);
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(BassEntryPointsUsable(), 0);

    // The next run makes a temporary file of its own again.
    ASSERT_EQ(LoadBassLibrary(), 1);
    EXPECT_TRUE(FileExists(g_BassTempPath));
    const std::string second = g_BassTempPath;
    UnloadBassLibrary();
    EXPECT_FALSE(FileExists(second));
}

TEST(BassLoader, UnloadWithNothingLoadedLeavesTheFileAlone) {
    const std::string path = TempDirectory() + "basKEEP.tmp";
    ASSERT_TRUE(WriteBytes(path, "keep"));
    lstrcpyA(g_BassTempPath, path.c_str());
    UnloadBassLibrary();
    EXPECT_TRUE(FileExists(path));
    DeleteFileA(path.c_str());
}

TEST(BassLoader, EveryFailedStepDeletesTheFileAndLoadsNothing) {
    struct Case {
        const char* what;
        const char* holder; // DLL whose "BASS" resource the loader takes, NULL: a module without one
    };
    const Case cases[] = {
        {"no resource", nullptr},
        {"not a library", "sound_garbage_holder.dll"},
        {"library without the entry points", "sound_empty_holder.dll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = CountTempLibraries();
        HMODULE holder = c.holder ? LoadLibraryExA(BesideThisProgram(c.holder).c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE)
                                  : GetModuleHandleA("kernel32.dll");
        ASSERT_NE(holder, (HMODULE)NULL);
        g_BassTempPath[0] = '\0';
        EXPECT_EQ(LoadBassLibraryFrom(holder), 0);
        EXPECT_EQ(g_BassModule, (HMODULE)NULL);
        EXPECT_EQ(BassEntryPointsUsable(), 0);
        EXPECT_EQ(CountTempLibraries(), before);
        if (g_BassTempPath[0] != '\0') {
            EXPECT_FALSE(FileExists(g_BassTempPath));
        }
        if (c.holder) FreeLibrary(holder);
    }
}

TEST(BassLoader, WrittenFileIsHeldAgainstWritersUntilLoaded) {
    const std::string path = TempDirectory() + "basGUARD.tmp";
    const std::string bytes(70000, 'L');
    ASSERT_TRUE(WriteBytes(path, bytes));

    HANDLE guard = OpenLibraryFileForLoading(path.c_str(), bytes.data(), static_cast<DWORD>(bytes.size()));
    ASSERT_NE(guard, INVALID_HANDLE_VALUE);
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, NULL);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, NULL);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE); // the loader can still map it
    CloseHandle(reader);
    CloseHandle(guard);

    // Bytes changed before the check, or a writer still holding the file: refused.
    std::string changed = bytes;
    changed[65000] = 'X';
    EXPECT_EQ(OpenLibraryFileForLoading(path.c_str(), changed.data(), static_cast<DWORD>(changed.size())),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(OpenLibraryFileForLoading(path.c_str(), bytes.data(), static_cast<DWORD>(bytes.size() - 1)),
              INVALID_HANDLE_VALUE);
    writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(OpenLibraryFileForLoading(path.c_str(), bytes.data(), static_cast<DWORD>(bytes.size())),
              INVALID_HANDLE_VALUE);
    CloseHandle(writer);
    DeleteFileA(path.c_str());
}

TEST(SoundSysWithoutDevice, RunsSilentAndShutdownDeletesTheLibrary) {
    SoundSys sound;
    sound.masterVolume = 40;
    sound.Init(NULL);
    EXPECT_EQ(sound.initialised, 0);
    EXPECT_EQ(sound.has3D, 1);
    ASSERT_NE(g_BassModule, (HMODULE)NULL);
    const std::string path = g_BassTempPath;
    EXPECT_TRUE(FileExists(path));
    // The library's answer: no device (not the "no 3D" code that would clear has3D).
    EXPECT_EQ(g_BassEntryPoints.BASS_Init(kBassDefaultDevice, 44100, kBassDevice3D, NULL, NULL), 0);
    EXPECT_EQ(g_BassEntryPoints.BASS_ErrorGetCode(), kBassErrorDevice);

    // The live path: the volumes are not stored, the music is refused by the closed device.
    sound.SetSampleVolume(100);
    sound.SetStreamVolume(70);
    EXPECT_EQ(sound.streamVolume, 100);
    HRSRC found = FindResourceA(NULL, MAKEINTRESOURCEA(IDR_MUSIC), "SOUND");
    ASSERT_NE(found, (HRSRC)NULL);
    const void* music = LockResource(LoadResource(NULL, found));
    ResourceHandle stream = sound.LoadStreamFromMemory(music, SizeofResource(NULL, found), 0);
    EXPECT_EQ(stream.id, 0);
    EXPECT_EQ(g_SoundStreams[0].loaded, 0);
    EXPECT_STREQ(g_SoundStreams[0].name, "Stream");
    sound.PlayStream(stream, 1);

    // No device was opened, but the library and its temporary copy go all the same.
    sound.Shutdown();
    EXPECT_EQ(g_BassModule, (HMODULE)NULL);
    EXPECT_FALSE(FileExists(path));
}

} // namespace
