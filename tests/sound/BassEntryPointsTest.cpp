// The binding tables: their order, the second pass overriding the first, and when the
// table counts as usable.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "sound/BassEntryPoints.h"

namespace {

// Keeps what the binding asks for: names holds each request in order, repeats included, while seen
// counts the requests for each name that was answered.
struct Recorder {
    std::vector<std::string> names;
    std::map<std::string, int> seen;
    std::string missing;
};

// Two functions that are never called; only their addresses matter, to tell the first answer for a
// name from the second.
void First() {}
void Second() {}

// The resolver passed to BindBassEntryPoints, which hands the recorder back as context. The name
// is noted before the check for missing, so a refused name still appears in names.
BassUnusedProc Record(void* context, const char* name) {
    Recorder& recorder = *static_cast<Recorder*>(context);
    recorder.names.push_back(name);
    if (recorder.missing == name) return nullptr;
    return ++recorder.seen[name] == 1 ? &First : &Second;
}

TEST(BassEntryPoints, BindsNinetyOneNamesThenRebindsThirtyThree) {
    // The table is global and may still hold what another test bound.
    ClearBassEntryPoints();
    Recorder recorder;
    BindBassEntryPoints(Record, &recorder);
    ASSERT_EQ(recorder.names.size(), 124u);
    EXPECT_EQ(recorder.names.front(), "BASS_SetConfig");
    // Index 90 is the last of the 91 names in the first pass, and 91 is the first of the 33 in the
    // second, which makes 124 requests.
    EXPECT_EQ(recorder.names[90], "BASS_FXGetParameters");
    EXPECT_EQ(recorder.names[91], "BASS_Init");
    EXPECT_EQ(recorder.names.back(), "BASS_ChannelSetFlags");
    EXPECT_EQ(recorder.seen.size(), 91u); // every name of the first table distinct

    // Names bound twice hold the second answer, the others the first.
    EXPECT_EQ(reinterpret_cast<BassUnusedProc>(g_BassEntryPoints.BASS_Init), &Second);
    EXPECT_EQ(reinterpret_cast<BassUnusedProc>(g_BassEntryPoints.BASS_ChannelSetFlags), &Second);
    EXPECT_EQ(reinterpret_cast<BassUnusedProc>(g_BassEntryPoints.BASS_SetConfig), &First);
    EXPECT_EQ(g_BassEntryPoints.BASS_FXGetParameters, &First);
    EXPECT_EQ(BassEntryPointsUsable(), 1);
    ClearBassEntryPoints();
    EXPECT_EQ(BassEntryPointsUsable(), 0);
    EXPECT_EQ(g_BassEntryPoints.BASS_Init, nullptr);
}

TEST(BassEntryPoints, UsableOnlyWhenEveryCalledEntryPointIsBound) {
    struct Case {
        const char* missing;
        int usable;
    };
    // The first three are entry points that get called, so the table is unusable without them. The
    // last two are bound but not called, so their absence does no harm.
    for (const Case& c : {Case{"BASS_SampleStop", 0}, Case{"BASS_ChannelSetSync", 0}, Case{"BASS_SetConfig", 0},
                          Case{"BASS_GetCPU", 1}, Case{"BASS_FXSetParameters", 1}}) {
        SCOPED_TRACE(c.missing);
        ClearBassEntryPoints();
        Recorder recorder;
        recorder.missing = c.missing;
        BindBassEntryPoints(Record, &recorder);
        EXPECT_EQ(BassEntryPointsUsable(), c.usable);
    }
    ClearBassEntryPoints();
}

TEST(BassEntryPoints, CalledTableNamesMatchTheirSlots) {
    // Both tables pair a slot with a name. A wrong name would put one function into the slot of
    // another, so for each slot the names must agree; a slot absent from the first table fails
    // too.
    for (const BassBinding& binding : kBassCalledEntryPoints) {
        bool inFirst = false;
        for (const BassBinding& first : kBassFirstTable) {
            if (first.slot == binding.slot) inFirst = std::strcmp(first.name, binding.name) == 0;
        }
        EXPECT_TRUE(inFirst) << binding.name;
    }
}

} // namespace
