/*
 * Replaces the audio library and its loader with functions that note each call as a line of text
 * and take their answers from one global record. A test sets up the record and runs the wrapper,
 * whose calls arrive here through the entry point table that LoadBassLibrary fills; then it reads
 * the log. The table must be bound before the first call, and unloading empties it again. The
 * record outlives a single test, so settings, counters and log carry over until it is reset.
 */
#include "tests/sound/FakeBass.h"

#include <cstdio>
#include <cstring>

#include "sound/BassEntryPoints.h"
#include "sound/BassLoader.h"

// Global because the library's functions take no context argument through which a test could pass
// its settings.
FakeBass g_FakeBass;

namespace {

// The arguments must fit the format as with printf. Entries are cut after 159 characters, the size
// of the buffer less the final zero.
template <typename... Args>
void Log(const char* format, Args... args) {
    char line[160];
    std::snprintf(line, sizeof line, format, args...);
    g_FakeBass.calls.push_back(line);
}

// Samples, playbacks and streams draw on the same counter, so starting from 100 they get 100, 101,
// 102 in the order of the calls. At 0 it stays at 0, so every such request is refused until a test
// sets another number.
BassHandle GiveHandle() { return g_FakeBass.nextHandle == 0 ? 0 : g_FakeBass.nextHandle++; }

BassBool Init(int device, BassDword frequency, BassDword flags, void* window, const void* clsid) {
    Log("BASS_Init(%d,%u,%u,%p,%p)", device, frequency, flags, window, clsid);
    return g_FakeBass.initResult;
}
int32_t ErrorGetCode() { Log("BASS_ErrorGetCode"); return g_FakeBass.errorCode; }
BassBool Start() { Log("BASS_Start"); return 1; }
BassBool Stop() { Log("BASS_Stop"); return 1; }
BassBool Free() { Log("BASS_Free"); return 1; }
BassDword GetVolume() { Log("BASS_GetVolume"); return g_FakeBass.volume; }
// Only logged: GetVolume goes on answering with the volume the test has set.
BassBool SetVolume(BassDword volume) { Log("BASS_SetVolume(%u)", volume); return 1; }
BassBool SetConfig(BassDword option, BassDword value) { Log("BASS_SetConfig(%u,%u)", option, value); return 1; }
BassBool Set3DFactors(float distance, float rolloff, float doppler) {
    Log("BASS_Set3DFactors(%g,%g,%g)", distance, rolloff, doppler);
    return 1;
}
BassBool Set3DPosition(const BassVector3* position, const BassVector3* velocity, const BassVector3* front,
                       const BassVector3* top) {
    // Position, front and top are read and must not be null; velocity may be, and the log shows
    // only whether it was given. One component of each vector is logged, enough to tell the
    // arguments apart.
    Log("BASS_Set3DPosition(%g,%s,%g,%g)", position->x, velocity ? "vel" : "NULL", front->z, top->y);
    return 1;
}
void Apply3D() { Log("BASS_Apply3D"); }
BassHandle SampleLoad(BassBool memory, const void* file, BassQword offset, BassDword length, BassDword maxPlaybacks,
                      BassDword flags) {
    // An address differs from run to run, so data in memory is logged as a fixed word and only a
    // file name is written out.
    Log("BASS_SampleLoad(%d,%s,%llu,%u,%u,%u)", memory, memory ? "mem" : static_cast<const char*>(file),
        static_cast<unsigned long long>(offset), length, maxPlaybacks, flags);
    return GiveHandle();
}
BassBool SampleFree(BassHandle sample) { Log("BASS_SampleFree(%u)", sample); return 1; }
BassBool SampleGetInfo(BassHandle sample, BassSampleInfo* info) {
    Log("BASS_SampleGetInfo(%u)", sample);
    *info = g_FakeBass.info;
    return 1;
}
BassBool SampleSetInfo(BassHandle sample, const BassSampleInfo* info) {
    // The values are not stored, so SampleGetInfo still returns the info that the test has set.
    Log("BASS_SampleSetInfo(%u,%u,%u,%d)", sample, info->frequency, info->volume, info->pan);
    return 1;
}
BassHandle SampleGetChannel(BassHandle sample, BassBool onlyNew) {
    Log("BASS_SampleGetChannel(%u,%d)", sample, onlyNew);
    return GiveHandle();
}
BassBool SampleStop(BassHandle sample) { Log("BASS_SampleStop(%u)", sample); return 1; }
BassHandle StreamCreateFile(BassBool memory, const void* file, BassQword offset, BassQword length, BassDword flags) {
    Log("BASS_StreamCreateFile(%d,%s,%llu,%llu,%u)", memory, memory ? "mem" : static_cast<const char*>(file),
        static_cast<unsigned long long>(offset), static_cast<unsigned long long>(length), flags);
    // Lets a test check which address was passed. A stream from a file leaves the earlier value in
    // place.
    if (memory) g_FakeBass.streamMemory = file;
    return GiveHandle();
}
BassBool StreamFree(BassHandle stream) { Log("BASS_StreamFree(%u)", stream); return 1; }
BassDword ChannelIsActive(BassHandle channel) {
    Log("BASS_ChannelIsActive(%u)", channel);
    // Looking up with find instead of [] keeps a query from adding an entry to the test's map.
    auto found = g_FakeBass.activity.find(channel);
    return found == g_FakeBass.activity.end() ? 0 : found->second;
}
BassBool ChannelSetFlags(BassHandle channel, BassDword flags) { Log("BASS_ChannelSetFlags(%u,%u)", channel, flags); return 1; }
BassBool ChannelPlay(BassHandle channel, BassBool restart) { Log("BASS_ChannelPlay(%u,%d)", channel, restart); return 1; }
BassBool ChannelStop(BassHandle channel) { Log("BASS_ChannelStop(%u)", channel); return 1; }
BassBool ChannelPause(BassHandle channel) { Log("BASS_ChannelPause(%u)", channel); return 1; }
BassBool ChannelSetAttributes(BassHandle channel, int frequency, int volume, int pan) {
    Log("BASS_ChannelSetAttributes(%u,%d,%d,%d)", channel, frequency, volume, pan);
    return 1;
}
BassBool ChannelSet3DAttributes(BassHandle channel, int mode, float minDistance, float maxDistance, int insideAngle,
                                int outsideAngle, int outsideVolume) {
    Log("BASS_ChannelSet3DAttributes(%u,%d,%g,%g,%d,%d,%d)", channel, mode, minDistance, maxDistance, insideAngle,
        outsideAngle, outsideVolume);
    return 1;
}
BassBool ChannelSet3DPosition(BassHandle channel, const BassVector3* position, const BassVector3* orientation,
                              const BassVector3* velocity) {
    // Position and velocity must not be null here, while orientation may be.
    Log("BASS_ChannelSet3DPosition(%u,%g,%s,%g)", channel, position->x, orientation ? "orient" : "NULL", velocity->z);
    return 1;
}
// The callback is dropped, so no sync ever fires. The answer is a fixed 1 that does not use up a
// handle, so the numbers given to streams and samples stay the same.
BassHandle ChannelSetSync(BassHandle channel, BassDword type, BassQword parameter, BassSyncProc, BassDword user) {
    Log("BASS_ChannelSetSync(%u,%u,%llu,%u)", channel, type, static_cast<unsigned long long>(parameter), user);
    return 1;
}

struct FakeExport {
    const char* name;
    BassUnusedProc proc;
};

// The cast lets functions of different types share one table, but it also hides a wrong signature
// from the compiler. Each function must therefore match the type of the slot it is bound to.
#define FAKE(name, function) {name, reinterpret_cast<BassUnusedProc>(&function)}
const FakeExport kFakeExports[] = {
    FAKE("BASS_Init", Init), FAKE("BASS_ErrorGetCode", ErrorGetCode), FAKE("BASS_Start", Start),
    FAKE("BASS_Stop", Stop), FAKE("BASS_Free", Free), FAKE("BASS_GetVolume", GetVolume),
    FAKE("BASS_SetVolume", SetVolume), FAKE("BASS_SetConfig", SetConfig), FAKE("BASS_Set3DFactors", Set3DFactors),
    FAKE("BASS_Set3DPosition", Set3DPosition), FAKE("BASS_Apply3D", Apply3D), FAKE("BASS_SampleLoad", SampleLoad),
    FAKE("BASS_SampleFree", SampleFree), FAKE("BASS_SampleGetInfo", SampleGetInfo),
    FAKE("BASS_SampleSetInfo", SampleSetInfo), FAKE("BASS_SampleGetChannel", SampleGetChannel),
    FAKE("BASS_SampleStop", SampleStop), FAKE("BASS_StreamCreateFile", StreamCreateFile),
    FAKE("BASS_StreamFree", StreamFree), FAKE("BASS_ChannelIsActive", ChannelIsActive),
    FAKE("BASS_ChannelSetFlags", ChannelSetFlags), FAKE("BASS_ChannelPlay", ChannelPlay),
    FAKE("BASS_ChannelStop", ChannelStop), FAKE("BASS_ChannelPause", ChannelPause),
    FAKE("BASS_ChannelSetAttributes", ChannelSetAttributes),
    FAKE("BASS_ChannelSet3DAttributes", ChannelSet3DAttributes),
    FAKE("BASS_ChannelSet3DPosition", ChannelSet3DPosition), FAKE("BASS_ChannelSetSync", ChannelSetSync),
};
#undef FAKE

void NeverCalled() {}

} // namespace

BassUnusedProc ResolveFakeBass(void*, const char* name) {
    // Checked first, so that a test can withhold a name whether or not it is in the list.
    if (g_FakeBass.missingName == name) return nullptr;
    for (const FakeExport& fake : kFakeExports) {
        if (std::strcmp(fake.name, name) == 0) return fake.proc;
    }
    return &NeverCalled; // the names the wrapper never calls
}

// The loader's seam: the real one writes and loads the DLL; here the fake is bound.
int LoadBassLibrary() {
    // Counts attempts, including those that fail below.
    ++g_FakeBass.loads;
    if (!g_FakeBass.libraryLoads) return 0;
    BindBassEntryPoints(ResolveFakeBass, nullptr);
    // A withheld name can leave a needed slot empty. The table is then cleared, so that a failed
    // load leaves nothing bound.
    if (BassEntryPointsUsable()) return 1;
    ClearBassEntryPoints();
    return 0;
}

// Counted even if nothing was loaded, so a test can notice an unload too many.
void UnloadBassLibrary() {
    ++g_FakeBass.unloads;
    ClearBassEntryPoints();
}
