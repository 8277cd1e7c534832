#pragma once
// A fake audio library for the wrapper's tests: every entry point the wrapper calls logs its
// call with its arguments and answers as the test sets up; LoadBassLibrary and
// UnloadBassLibrary bind and unbind it as the real loader would.

#include <map>
#include <string>
#include <vector>

#include "sound/BassApi.h"

struct FakeBass {
    bool libraryLoads = true;       // what LoadBassLibrary reports
    std::string missingName;        // a name the fake library does not export
    BassBool initResult = 1;
    int32_t errorCode = 0;
    BassDword volume = 100;         // BASS_GetVolume's answer
    BassHandle nextHandle = 100;    // handles given out by loads, counting up; 0: refuse
    std::map<BassHandle, BassDword> activity; // BASS_ChannelIsActive answers (default 0)
    BassSampleInfo info = {44100, 50, 0, 0, 0, 1};
    const void* streamMemory = nullptr; // the bytes the last stream from memory was given
    int loads = 0;
    int unloads = 0;
    std::vector<std::string> calls;

    void Reset() { *this = FakeBass(); }
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }
};

extern FakeBass g_FakeBass;

// Resolves a name to its fake (NULL for missingName and for unknown names).
BassUnusedProc ResolveFakeBass(void* context, const char* name);
