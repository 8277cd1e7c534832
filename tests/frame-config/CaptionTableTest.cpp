// The UI text table: key matching, line handling, the cached texts and bad input.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frame/config/CaptionTable.h"

namespace {

// The text goes into a block of exactly its size, so a read past its end shows under ASan.
CaptionTable Parse(const std::string& text)
{
    // The bytes are gone when this function returns, so the tests also rely on the table keeping
    // its own text and no pointers into the input.
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    CaptionTable table;
    ParseCaptionTable(bytes.data(), bytes.size(), table);
    return table;
}

// The text is a std::string and not a char pointer because one row holds a NUL in the middle; that
// row passes its length, 11, explicitly.
struct LookupCase {
    const char* name;
    std::string text;
    std::u16string key;
    std::string expected;
};

// Keeps failure output to the row's name, as the texts hold control characters and broken UTF-8.
void PrintTo(const LookupCase& c, std::ostream* out)
{
    *out << c.name;
}

class CaptionLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(CaptionLookup, GivesTheTextOfTheKey)
{
    const LookupCase& c = GetParam();
    EXPECT_EQ(FindCaption(Parse(c.text), c.key), c.expected);
}

// The longer key stands first on purpose: a lookup that matched only the beginning of a key line
// would return "A%%B" for "about". The table also opens with a byte order mark, which must not
// keep the first line from being seen as a key line.
const std::string kAboutTable = "\xEF\xBB\xBF#about_window_text#\r\nA%%B\r\n#About#\r\nAbout\r\n";

// A lookup returns the line after the matching key line, whatever that line is: "#ok#" followed by
// "#Cancel#" gives "#cancel#", already lowered because it is a key line itself. A key on the last
// line has nothing after it and gives an empty text. Characters are cut to their low byte: D0 94
// decodes to U+0414 and gives 0x14, and D0 B0 to U+0430 and gives 0x30.
INSTANTIATE_TEST_SUITE_P(CaptionTable, CaptionLookup, testing::Values(
    LookupCase{"LowerKey", kAboutTable, u"about", "About"},
    LookupCase{"CapitalKey", kAboutTable, u"About", "About"},
    LookupCase{"UpperKey", kAboutTable, u"ABOUT", "About"},
    LookupCase{"LongerKeyLineIsNotAShorterKey", "#about_window_text#\nA%B\n", u"about", ""},
    LookupCase{"KeyLineWithoutClosingSign", "#ok\nOK\n", u"ok", "OK"},
    LookupCase{"LongerKeyDoesNotMatch", "#okay#\nOkay\n", u"ok", ""},
    LookupCase{"KeyLineOnTheLastLineNeverMatches", "#ok#\nOK\n#cancel#", u"cancel", ""},
    LookupCase{"KeyLineFollowedByKeyLine", "#ok#\n#Cancel#\nCancel\n", u"ok", "#cancel#"},
    LookupCase{"TextLinesKeepTheirCase", "#OK#\nOK Button\n", u"ok", "OK Button"},
    LookupCase{"ByteOrderMarkInTheMiddleIsSkipped", "#ok#\nO\xEF\xBB\xBFK\n", u"ok", "OK"},
    LookupCase{"CyrillicGivesLowBytes", "#ok#\n\xD0\x94\xD0\xB0\n", u"ok", "\x14\x30"},
    LookupCase{"NulAndCrAreDropped", std::string("#ok#\r\nO\0K\r\n", 11), u"ok", "OK"},
    LookupCase{"StrayContinuationByteIsSkipped", "#ok#\nO\x80K\n", u"ok", "OK"},
    LookupCase{"FourByteCharacterVanishes", "#ok#\nO\xF0\x9F\x98\x80K\n", u"ok", "OK"},
    LookupCase{"SequenceCutAtTheEndIsDropped", "#ok#\nOK\xE2\x82", u"ok", "OK"},
    LookupCase{"TwoByteSequenceCutAtTheEnd", "#ok#\nOK\xD0", u"ok", "OK"},
    LookupCase{"LoneNumberSignLine", "#\nText\n#ok#\nOK\n", u"ok", "OK"},
    LookupCase{"MissingKeyGivesEmptyText", "#ok#\nOK\n", u"enable_sfx", "" }),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

TEST(CaptionTable, KeyLinesAreLowerCasedInsideTheNumberSigns)
{
    // The three short lines are the edge cases of lowering between the signs, where there is
    // nothing or almost nothing in between. The final line end must not open a sixth line.
    const CaptionTable table = Parse("#Show_FPS#\nShow FPS\n#\n##\n#A\n");
    ASSERT_EQ(table.lineCount, 5);
    EXPECT_EQ(table.lines[0], u"#show_fps#");
    EXPECT_EQ(table.lines[1], u"Show FPS");
    EXPECT_EQ(table.lines[2], u"#");
    EXPECT_EQ(table.lines[3], u"##");
    EXPECT_EQ(table.lines[4], u"#A");  // the last character is never lowered
}

TEST(CaptionTable, LinesPastTheCapacityAreDropped)
{
    std::string text;
    // The table is overfilled by 50 lines before the key pair, so finding "ok" afterwards would
    // mean that lines were stored past the capacity.
    for (int i = 0; i < kCaptionLineCapacity + 50; ++i)
        text += "line\r\n";
    text += "#ok#\r\nOK\r\n";
    const CaptionTable table = Parse(text);
    EXPECT_EQ(table.lineCount, kCaptionLineCapacity);
    EXPECT_EQ(FindCaption(table, u"ok"), "");
}

TEST(CaptionTable, EmptyTextGivesEmptyTableAndTitle)
{
    CaptionTable table;
    // A null pointer is valid input when the size is 0. The percent caption test depends on this
    // to empty the global table.
    ParseCaptionTable(nullptr, 0, table);
    EXPECT_EQ(table.lineCount, 0);
    EXPECT_TRUE(table.configTitle.empty());
    EXPECT_EQ(FindCaption(table, u"ok"), "");
}

TEST(CaptionTable, ConfigTitleIsEmptyWhenItsKeyIsMissing)
{
    EXPECT_TRUE(Parse("#ok#\nOK\n").configTitle.empty());
    // The title is filled in during parsing, so no lookup is needed to read it. Its key ignores
    // case like the others.
    EXPECT_EQ(Parse("#Screensaver_Configuration#\nTitle\n").configTitle, "Title");
}

// The lines are indexed up to kAboutLineCount without a bounds check, so every case has to list
// all of them, including the empty ones.
struct AboutCase {
    std::string text;
    std::vector<std::string> lines;  // all seven
};

TEST(CaptionTable, AboutTextIsSplitAtEachPercentSign)
{
    // Two signs in a row enclose an empty part, which is kept as a blank line and takes one of the
    // seven places: "Name%%1%2%3%4%5" fills them exactly with Name, a blank and 1 to 5. Places
    // without a part are left empty.
    const AboutCase cases[] = {
        {"A%%B", {"A", "", "B", "", "", "", ""}},
        {"Name%%1%2%3%4%5", {"Name", "", "1", "2", "3", "4", "5"}},
        {"1%2%3%4%5%6%7%8%9", {"1", "2", "3", "4", "5", "6", "7"}},  // parts past the seventh are dropped
        {"", {"", "", "", "", "", "", ""}},
    };
    for (const AboutCase& c : cases) {
        const CaptionTable table = Parse("#about_window_text#\n" + c.text + "\n");
        for (int i = 0; i < kAboutLineCount; ++i)
            EXPECT_EQ(table.aboutLines[i], c.lines[i]) << c.text << " line " << i;
    }
}

TEST(CaptionTable, PercentCaptionAppendsTheValue)
{
    const std::string text = "#gamma_control:#\r\nGamma Control:\r\n";
    // FormatPercentCaption takes no table and reads the global one, so the text has to be parsed
    // into that first.
    ParseCaptionTable(reinterpret_cast<const uint8_t*>(text.data()), text.size(), g_CaptionTable);
    // The colon comes from the caption itself; only the blank, the number and the percent sign are
    // added.
    EXPECT_EQ(FormatPercentCaption(u"gamma_control:", 10), "Gamma Control: 10%");
    EXPECT_EQ(FormatPercentCaption(u"Gamma_Control:", 100), "Gamma Control: 100%");
    // Empties the global table again so that no later test in the same process sees this caption.
    ParseCaptionTable(nullptr, 0, g_CaptionTable);
}

TEST(CaptionTable, DecoderTakesOneTwoAndThreeByteCharacters)
{
    // One character of each length. D0 94 gives 0x10 * 64 + 0x14 = 0x414, and E2 82 AC gives 2 *
    // 4096 + 2 * 64 + 0x2C = 0x20AC.
    const std::string text = "A\xD0\x94\xE2\x82\xAC";
    ByteCursor cursor(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    EXPECT_EQ(DecodeUtf8Char(cursor), u'A');
    EXPECT_EQ(DecodeUtf8Char(cursor), u'\u0414');
    EXPECT_EQ(DecodeUtf8Char(cursor), u'\u20AC');
    // A decoder that took too few bytes for a character would leave the cursor short of the end,
    // and one that read past it would set failed.
    EXPECT_TRUE(cursor.AtEnd());
    EXPECT_FALSE(cursor.failed);
}

// The shipped table: every key the program looks up gives the text it shows.
TEST(CaptionTable, ShippedTableHoldsEveryKey)
{
    // Binary mode keeps the byte order mark and the line ends as they are on disk. The folder
    // comes from the build as a macro.
    std::ifstream file(VASTREL_TEXT_DIR "/CaptionTable.txt", std::ios::binary);
    ASSERT_TRUE(file.is_open());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(text.compare(0, 3, "\xEF\xBB\xBF"), 0);
    const CaptionTable table = Parse(text);
    // The captions are compared exactly, so a change to the shipped wording has to be made here
    // too. The colon in a key says nothing about its text: "master_volume:" gives no colon and
    // "gamma_control:" gives one. "enable_sfx" is expected to come back empty.
    const std::pair<std::u16string, std::string> expected[] = {
        {u"video_mode_selection", "Video Mode"},
        {u"use_desktop_settings", "Use Desktop Settings"},
        {u"sound_control", "Sound Control"},
        {u"master_volume:", "Master Volume"},
        {u"enable_music", "Enable Music"},
        {u"graphics", "Graphics"},
        {u"gamma_control:", "Gamma Control:"},
        {u"fullscreen_antialiasing", "Fullscreen Antialiasing"},
        {u"none", "None"},
        {u"samples", "samples"},
        {u"products", "Products"},
        {u"visit_our_official_web-site_for_more_great_3d_screensavers",
         "Visit our official web-site for more great 3D screensavers"},
        {u"misc_options", "Misc Options"},
        {u"show_fps", "Show FPS"},
        {u"show_time", "Show Time"},
        {u"24h_style", "24h format"},
        {u"12h_style", "12h format"},
        {u"exit_on_mouse_move", "Exit on Mouse Move"},
        {u"visit...", "Visit..."},
        {u"about", "About"},
        {u"restore_defaults", "Restore Defaults"},
        {u"ok", "OK"},
        {u"cancel", "Cancel"},
        {u"enable_sfx", ""},
    };
    // The key is narrowed because a UTF-16 string cannot be written to the failure message
    // directly.
    for (const auto& [key, caption] : expected)
        EXPECT_EQ(FindCaption(table, key), caption) << NarrowString(key);
    EXPECT_EQ(table.configTitle, "Vastrel 3D Screensaver Configuration");
    EXPECT_EQ(table.aboutLines[0], "Vastrel 3D Screensaver");
    EXPECT_EQ(table.aboutLines[1], "");
    // The blank second line is the empty part between two percent signs. The remaining lines are
    // checked only for having some text, so their wording can change freely.
    for (int i = 2; i < kAboutLineCount; ++i)
        EXPECT_FALSE(table.aboutLines[i].empty()) << i;
}

} // namespace
