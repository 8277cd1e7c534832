/*
 * Checks the text forms of the video choice: the writer that turns values into key=value lines,
 * the parser that reads them back, and the file functions around both. The parser takes words by
 * position and sets a has flag for each value it could read, so the tests look at the flags as
 * well as the numbers.
 */
#include "frame/device/VideoChoiceText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {

TEST(VideoChoiceText, GameTxtLines)
{
    char text[256];
    // The first value is a windowed flag and is written inverted: 0 becomes FullScreen=1. The
    // depth format is written as its bit count, so D24X8 becomes 24.
    const GameTxtValues values{0, 800, 600, 32, kFormatD24X8, 2};
    ASSERT_GT(FormatGameTxt(values, text, sizeof text), 0);
    EXPECT_STREQ(text, "FullScreen=1\nHeigth=600\nWidth=800\nBitCount=32\nZBuffer_Depth=24\nMultiSampleType=2\n");

    const GameTxtValues windowed{1, 640, 480, 16, kFormatD16, 0};
    ASSERT_GT(FormatGameTxt(windowed, text, sizeof text), 0);
    EXPECT_EQ(std::string(text).substr(0, 13), "FullScreen=0\n");
    EXPECT_EQ(FormatGameTxt(values, text, 20), -1);  // too small a buffer is refused, not overrun
    EXPECT_EQ(DepthFormatBits(kFormatD32), 32);
    // A format the function does not know has 0 bits.
    EXPECT_EQ(DepthFormatBits(12345), 0);
}

TEST(VideoChoiceText, GameIniWordsInOrder)
{
    // Spaces, tabs and both kinds of line end separate words. The depth value is kept as the plain
    // number 77, not turned into bits.
    const GameIniValues v = ParseGameIni("FullScreen=0\r\nHeigth=768 Width=1024\tBitCount=16\n"
                                         "ZBuffer_Depth=77\nMultiSampleType=4\n");
    ASSERT_TRUE(v.hasFullScreen && v.hasHeight && v.hasWidth && v.hasBitCount && v.hasDepthFormat &&
                v.hasMultisampleType);
    EXPECT_EQ(v.fullScreen, 0);
    EXPECT_EQ(v.height, 768);
    EXPECT_EQ(v.width, 1024);
    EXPECT_EQ(v.bitCount, 16);
    EXPECT_EQ(v.depthFormat, 77);
    EXPECT_EQ(v.multisampleType, 4);
}

TEST(VideoChoiceText, GameIniBadOrShortTextLeavesValuesUnset)
{
    // The first word should be FullScreen and the second Heigth, so two Width words fill neither,
    // and nothing is left for the later values.
    GameIniValues v = ParseGameIni("Width=1024 Width=768");  // wrong words, then missing
    EXPECT_FALSE(v.hasFullScreen);
    EXPECT_FALSE(v.hasHeight);
    EXPECT_FALSE(v.hasMultisampleType);
    // A word of over 10000 characters still yields its leading 1, and the word after it is found
    // in its proper place.
    const std::string longWord(10000, 'x');
    v = ParseGameIni(("FullScreen=1" + longWord + " Heigth=1").c_str());
    EXPECT_TRUE(v.hasFullScreen);
    EXPECT_EQ(v.fullScreen, 1);
    EXPECT_TRUE(v.hasHeight);
    v = ParseGameIni("");
    EXPECT_FALSE(v.hasFullScreen);
}

TEST(VideoChoiceText, GameIniNumbersAreClampedToTheIntRange)
{
    // The number 99999999999999999999999 ends at INT_MAX and -99999999999 at INT_MIN. The last
    // word has its key but no digits, so its value stays unset.
    const GameIniValues v = ParseGameIni("FullScreen=0x1 Heigth=99999999999999999999999 Width=-99999999999 "
                                         "BitCount=32bits ZBuffer_Depth=+71 MultiSampleType=x");
    EXPECT_EQ(v.fullScreen, 1);  // %i reads a hexadecimal number
    EXPECT_EQ(v.height, INT_MAX);
    EXPECT_EQ(v.width, INT_MIN);
    EXPECT_EQ(v.bitCount, 32);   // trailing letters are ignored, as sscanf does
    EXPECT_EQ(v.depthFormat, 71);
    EXPECT_TRUE(v.hasBitCount);
    EXPECT_FALSE(v.hasMultisampleType);
}

TEST(VideoChoiceText, FilesRoundTrip)
{
    const std::string dir = testing::TempDir();
    const std::string txt = dir + "/game_roundtrip.txt";
    ASSERT_EQ(WriteGameTxtFile(txt.c_str(), GameTxtValues{0, 800, 600, 32, kFormatD16, 0}), 1);
    GameIniValues v{};
    ASSERT_EQ(ReadGameIniFile(txt.c_str(), v), 1);
    EXPECT_EQ(v.width, 800);
    EXPECT_EQ(v.depthFormat, 16);  // written as a bit count, read back as a number
    std::remove(txt.c_str());
    EXPECT_EQ(ReadGameIniFile((dir + "/no_such_game.ini").c_str(), v), 0);
}

}  // namespace
