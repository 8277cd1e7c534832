// The clock glyphs and loading pictures the build made, read back the way the saver reads them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "archive/Archive.h"
#include "base/WholeFile.h"
#include "archive/ArchivePasswords.h"
#include "d3dx/Image.h"

namespace {

// Mean of red, green and blue, 0..255, rounded down; alpha is ignored.
int Brightness(uint32_t argb)
{
    return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF)) / 3;
}

TEST(HudMedia, FifteenGlyphsOfLightStrokesOnBlack)
{
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(ReadWholeFile(CLOCK_ARCHIVE_PATH, &bytes));
    ASSERT_FALSE(bytes.empty());
    // The names the saver asks for end in ".JPG"; the archive's names are lower case.
    const char* names[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ddot", "dot", "A", "M", "P"};
    for (const char* name : names) {
        // Each glyph gets a new MemoryFile over the same bytes, so nothing an extraction changes
        // in it carries over to the next.
        MemoryFile archive = {bytes.data(), static_cast<uint32_t>(bytes.size()), 0};
        char path[64];
        snprintf(path, sizeof path, "Digits\\digit_%s.JPG", name);
        char* data = nullptr;
        unsigned size = 0;
        ASSERT_EQ(ArchiveExtractFile(&data, &size, path, &archive, kClockArchivePassword), 1) << path;
        d3dx::Image image;
        const bool decoded = d3dx::ReadJpeg(data, size, &image);
        // The extracted data is ours to free. This comes before the ASSERT, which leaves the test
        // at once on failure and would skip it.
        free(data);
        ASSERT_TRUE(decoded) << path;
        EXPECT_EQ(image.width, 64);
        EXPECT_EQ(image.height, 64);
        int bright = 0;
        for (uint32_t pixel : image.pixels) bright += Brightness(pixel) > 200;
        // More than 20 bright pixels rules out a blank picture; fewer than 1365, a third of the
        // 4096, rules out a filled or inverted one.
        EXPECT_GT(bright, 20) << path;
        EXPECT_LT(bright, 64 * 64 / 3) << path;
        // Two opposite corners must be nearly black; the limit of 16 leaves room for JPEG noise.
        EXPECT_LT(Brightness(image.Row(0)[0]), 16) << path;
        EXPECT_LT(Brightness(image.Row(63)[63]), 16) << path;
    }
}

TEST(HudMedia, LoadingPictures)
{
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(ReadWholeFile(LOADING_TOWN_PATH, &bytes));
    d3dx::Image town;
    ASSERT_TRUE(d3dx::ReadJpeg(bytes.data(), bytes.size(), &town));
    EXPECT_EQ(town.width, 512);
    EXPECT_EQ(town.height, 512);
    EXPECT_LT(Brightness(town.Row(10)[10]), 80);  // a night sky

    ASSERT_TRUE(ReadWholeFile(LOADING_LABEL_PATH, &bytes));
    d3dx::Image label;
    ASSERT_TRUE(d3dx::ReadTga(bytes.data(), bytes.size(), &label));
    // The same 256 x 128 that the geometry test expects of a loading corner, so the label is drawn
    // texel for pixel.
    EXPECT_EQ(label.width, 256);
    EXPECT_EQ(label.height, 128);
    int clear = 0, opaque = 0;
    for (uint32_t pixel : label.pixels) {
        // The top byte is alpha. Half-transparent edge pixels count as neither clear nor opaque,
        // and an opaque pixel must also be bright to count as part of a letter.
        clear += (pixel >> 24) < 8;
        opaque += (pixel >> 24) > 200 && Brightness(pixel) > 200;
    }
    EXPECT_GT(clear, 1000);   // the corner's picture shows through around the label
    EXPECT_GT(opaque, 200);   // the letters

    ASSERT_TRUE(ReadWholeFile(LOADING_CLEAR_PATH, &bytes));
    d3dx::Image corner;
    ASSERT_TRUE(d3dx::ReadTga(bytes.data(), bytes.size(), &corner));
    // ASSERT rather than EXPECT, because the next check reads pixel 0.
    ASSERT_EQ(corner.width, 1);
    ASSERT_EQ(corner.height, 1);
    EXPECT_EQ(corner.pixels[0], 0x00FFFFFFu);  // white with alpha 0
}

}  // namespace
