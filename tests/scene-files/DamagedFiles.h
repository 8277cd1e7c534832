#pragma once
// Damaged files for the readers of the scene's file forms, each of which must refuse them
// whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "d3dx/D3dBase.h"

struct DamagedFile {
    std::string what;
    std::vector<uint8_t> bytes;
};

// The good file cut short at every length, from empty to one byte short.
inline std::vector<DamagedFile> EveryCutOf(const std::vector<uint8_t>& good) {
    std::vector<DamagedFile> cuts;
    for (size_t length = 0; length < good.size(); ++length)
        cuts.push_back({"cut at " + std::to_string(length), std::vector<uint8_t>(good.begin(), good.begin() + length)});
    return cuts;
}

// Each case's text (what, text), and a missing file, read by live's text reader: every read
// fails and live's contents stay as they were.
template <class Live, class Cases>
void ExpectTextsRefused(Live& live, const Cases& cases, const TempFolder& folder) {
    const std::vector<uint8_t> before = live.Serialize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.File("bad.txt");
        WriteBytes(path, c.text);
        EXPECT_EQ(live.ParseText(path.c_str()), E_FAIL);
        EXPECT_EQ(live.Serialize(), before);
    }
    EXPECT_EQ(live.ParseText(folder.File("missing.txt").c_str()), E_FAIL);
    EXPECT_EQ(live.Serialize(), before);
}
