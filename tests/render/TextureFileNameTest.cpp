// Names the texture table's disk loaders accept: plain file names only, so a name from a
// data file cannot reach outside the folder it is joined to.
#include <gtest/gtest.h>

#include "render/TextureFileName.h"

namespace {

TEST(TextureFileName, OnlyPlainFileNamesPass) {
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"road.jpg", true},
        {"rl01.ifl", true},
        {"a..b.tga", true},
        {".hidden", true},
        {"none", true}, // refused by the loaders themselves, not as a path
        {"", false},
        {"Texture/road.jpg", false},
        {"Texture\\road.jpg", false},
        {"/etc/passwd", false},
        {"\\road.jpg", false},
        {"..", false},
        {".", false},
        {"...", false},
        {"../road.jpg", false},
        {"C:road.jpg", false},
        {"C:\\road.jpg", false},
        {"road.jpg:stream", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.plain, IsPlainTextureName(c.name)) << c.name;
    EXPECT_FALSE(IsPlainTextureName(nullptr));
}

} // namespace
