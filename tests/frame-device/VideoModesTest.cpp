/*
 * Checks the rules for display modes: which reported modes are collected, how they are sorted and
 * found again, and which depth format and multisample entry are picked. Most collection tests feed
 * a list through one helper and then inspect the mode and format lists, which have separate
 * capacities. The lookups work on plain arrays and need no collection.
 */
#include "frame/device/VideoModes.h"

#include <gtest/gtest.h>

namespace {

ModeCollection Collect(std::initializer_list<VideoMode> reported)
{
    ModeCollection collection;
    // The collection must be cleared before the first add, because its counts decide where a mode
    // is stored.
    ClearModeCollection(collection);
    for (const VideoMode& mode : reported) AddCollectedMode(collection, mode);
    return collection;
}

// Each limit is tested on its own: 639x480 fails by width alone and 800x399 by height alone. A
// dropped mode adds no format either, so X8R8G8B8 from 320x200 does not appear.
TEST(VideoModes, KeepsModesFrom640x400AndDropsSmallerOnes)
{
    const ModeCollection c = Collect({{640, 400, kFormatR5G6B5}, {639, 480, kFormatR5G6B5},
                                      {800, 399, kFormatR5G6B5}, {320, 200, kFormatX8R8G8B8}});
    ASSERT_EQ(c.modeCount, 1);
    EXPECT_EQ(c.modes[0].width, 640u);
    EXPECT_EQ(c.modes[0].height, 400u);
    ASSERT_EQ(c.formatCount, 1);
    EXPECT_EQ(c.formats[0], kFormatR5G6B5);
}

TEST(VideoModes, MergesRefreshRateDuplicatesButKeepsOtherFormats)
{
    // Two refresh rates of one size and format arrive as two identical records.
    const ModeCollection c = Collect({{800, 600, kFormatX8R8G8B8}, {800, 600, kFormatX8R8G8B8},
                                      {800, 600, kFormatR5G6B5}, {800, 600, kFormatR5G6B5}});
    ASSERT_EQ(c.modeCount, 2);
    EXPECT_EQ(c.formatCount, 2);
}

TEST(VideoModes, CapacitiesOfModesAndFormatsAreEnforced)
{
    ModeCollection c;
    ClearModeCollection(c);
    int added = 0;
    // All 130 widths differ, so no mode is merged and the sum counts stored modes. Once the list
    // is full later modes are dropped and the earliest stay, as the width of the last entry shows.
    for (uint32_t i = 0; i < 130; ++i) added += AddCollectedMode(c, {640 + i, 480, kFormatX8R8G8B8});
    EXPECT_EQ(added, kMaxCollectedModes);
    EXPECT_EQ(c.modeCount, kMaxCollectedModes);
    EXPECT_EQ(c.modes[kMaxCollectedModes - 1].width, 640u + kMaxCollectedModes - 1);

    ClearModeCollection(c);
    // Thirty different formats overfill the format list only; the modes that carry them are still
    // stored.
    for (uint32_t f = 0; f < 30; ++f) AddCollectedMode(c, {640, 480, 100 + f});
    EXPECT_EQ(c.modeCount, 30);
    EXPECT_EQ(c.formatCount, kMaxCollectedFormats);
}

TEST(VideoModes, SortsByWidthThenHeight)
{
    // The width 4000000000 does not fit a signed int. A comparison by signed difference would put
    // it before 640; it must come last.
    ModeCollection c = Collect({{1024, 768, kFormatR5G6B5}, {800, 600, kFormatR5G6B5},
                                {1024, 600, kFormatR5G6B5}, {640, 480, kFormatR5G6B5},
                                {4000000000u, 480, kFormatR5G6B5}});
    SortCollectedModes(c);
    const uint32_t expected[][2] = {{640, 480}, {800, 600}, {1024, 600}, {1024, 768}, {4000000000u, 480}};
    ASSERT_EQ(c.modeCount, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(c.modes[i].width, expected[i][0]) << i;
        EXPECT_EQ(c.modes[i].height, expected[i][1]) << i;
    }
    // The format takes no part in the order, so modes of equal size compare as equal.
    const VideoMode a{800, 600, kFormatR5G6B5}, b{800, 600, kFormatX8R8G8B8};
    EXPECT_EQ(CompareVideoModes(&a, &b), 0);
}

TEST(VideoModes, BitCountAndModeLookup)
{
    EXPECT_EQ(ModeBitCount(kFormatA8R8G8B8), 32);
    EXPECT_EQ(ModeBitCount(kFormatX8R8G8B8), 32);
    EXPECT_EQ(ModeBitCount(kFormatR5G6B5), 16);
    // The two 32-bit formats count as 32 and the others tested here as 16, even the 24-bit R8G8B8.
    EXPECT_EQ(ModeBitCount(kFormatR8G8B8), 16);
    const VideoMode modes[] = {{640, 480, kFormatR5G6B5}, {1024, 768, kFormatR5G6B5}, {1024, 768, kFormatX8R8G8B8}};
    EXPECT_EQ(FindVideoMode(modes, 3, 1024, 768, 32), 2);
    EXPECT_EQ(FindVideoMode(modes, 3, 1024, 768, 16), 1);
    EXPECT_EQ(FindVideoMode(modes, 2, 1024, 768, 32), -1);  // only 16-bit at that size
}

// The first argument stands for D24X8 and the second for D32, as the mixed cases show. D32 wins
// when both are set, and D16 is the answer when neither is.
TEST(VideoModes, DepthPreferenceIsD32ThenD24X8ThenD16)
{
    EXPECT_EQ(PreferredDepthFormat(1, 1), kFormatD32);
    EXPECT_EQ(PreferredDepthFormat(0, 1), kFormatD32);
    EXPECT_EQ(PreferredDepthFormat(1, 0), kFormatD24X8);
    EXPECT_EQ(PreferredDepthFormat(0, 0), kFormatD16);
}

// Entry 0 holds type 0 and the later entries checked hold their index plus one, so type 4 sits in
// entry 3. The lookup returns the entry, not the type, and -1 if that entry is unsupported, as for
// type 3.
TEST(VideoModes, MultisampleTableAndLookup)
{
    EXPECT_EQ(MultisampleTypeOfEntry(0), 0);
    EXPECT_EQ(MultisampleTypeOfEntry(1), 2);
    EXPECT_EQ(MultisampleTypeOfEntry(15), 16);
    int supported[kMultisampleEntries] = {};
    supported[0] = supported[1] = supported[3] = 1;  // none, 2 and 4 samples
    EXPECT_EQ(FindSupportedMultisampleEntry(4, supported), 3);
    EXPECT_EQ(FindSupportedMultisampleEntry(0, supported), 0);
    EXPECT_EQ(FindSupportedMultisampleEntry(3, supported), -1);
    EXPECT_EQ(FindSupportedMultisampleEntry(1, supported), -1);  // no entry holds type 1
}

}  // namespace
