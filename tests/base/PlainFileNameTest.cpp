// Names from data files that the loaders join to a folder: plain file names only, so a name
// cannot reach outside the folder it is joined to.
#include "base/PlainFileName.h"

#include <gtest/gtest.h>

TEST(PlainFileName, OnlyANameWithoutFolderOrDrivePasses) {
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"road.jpg", true},        {"rl01.ifl", true},           {"town.EMD", true},
        {"CarLight_Green.tga", true},
        {"none", true}, // refused by the texture loaders themselves, not as a path
        {"a..b.tga", true},        {".hidden", true},            {"", false},
        {"..", false},             {".", false},                 {"...", false},
        {"../town.EMD", false},    {"..\\town.EMD", false},      {"sub/town.EMD", false},
        {"sub\\town.EMD", false},  {"Texture/road.jpg", false},  {"Texture\\road.jpg", false},
        {"/etc/passwd", false},    {"\\town.EMD", false},
        {"C:town.EMD", false},     {"C:\\town.EMD", false},      {"town.EMD:stream", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPlainFileName(c.name), c.plain) << '"' << c.name << '"';
    EXPECT_FALSE(IsPlainFileName(nullptr));
}
