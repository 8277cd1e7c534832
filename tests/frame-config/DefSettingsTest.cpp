// The default-settings text: line reading, cleaning, lookups, application and bad input.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frame/config/DefSettings.h"
#include "NoticeRecorder.h"
#include "SettingsFields.h"

namespace {

// The text goes into a block of exactly its size, so a read past its end shows under ASan.
void Parse(const std::string& text, DefSettingsTable& table)
{
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    // Notices go to a list shared by the whole process. A test that counts them has to create a
    // NoticeRecorder before it parses, since its constructor clears what earlier tests left
    // behind.
    ParseDefSettings(bytes.data(), bytes.size(), table, NoticeRecorder::Show);
}

// The values in place before a text is applied, in field order: ShowFPS, ExitOnMouseMove,
// ShowTime, Music, SFX, MusicVolume, Width, Height, BitCount, FSAA, UseDesktopSettings,
// DigClock_24H, GmCntrl. A field whose key is missing must keep its value from here.
const SaverSettings kBuiltIn = {0, 1, 1, 1, 1, 60, 800, 600, 32, 0, 1, 0, 100};

// The fourteen keys that ApplyDefSettings looks up. Leaving one out would add a notice and fail
// the tests that expect none.
std::string AllKeys()
{
    return "ShowFPS = false;\r\nExitOnMouseMove = false;\r\nShowTime = true;\r\nMusic = true;\r\n"
           "SFX = true;\r\nMusicVolume = 80;\r\nMW = 1024;\r\nMH = 768;\r\nMBitCount = 16;\r\nFSAA = 2;\r\n"
           "UseDktpSet = false;\r\nDigClock_24H = true;\r\nGammControl = 120;\r\nPS_Fire = false;\r\n";
}

// The key is the one asked for and may differ in case from the one in the text.
struct ValueCase {
    const char* name;
    std::string text;
    const char* key;
    int number;
};

void PrintTo(const ValueCase& c, std::ostream* out)
{
    *out << c.name;
}

class DefSettingValue : public testing::TestWithParam<ValueCase> {};

TEST_P(DefSettingValue, ReadsTheNumber)
{
    const ValueCase& c = GetParam();
    NoticeRecorder recorder;
    DefSettingsTable table;
    Parse(c.text, table);
    EXPECT_EQ(GetDefSettingInt(table, c.key, NoticeRecorder::Show), c.number);
}

// Cleaning comes before the number is read: "TRUE ; on" loses the comment and the blanks, and "8
// 0" becomes 80. Numbers too large for an int stop at its limits. The MH literal is split before
// "00" because a hex escape would otherwise take in those digits, and the lowest int is written as
// a subtraction because 2147483648 does not fit an int before the minus sign applies.
INSTANTIATE_TEST_SUITE_P(DefSettings, DefSettingValue, testing::Values(
    ValueCase{"TrueWithBlanksAndComment", "ShowFPS = TRUE ; on\r\n", "ShowFPS", 1},
    ValueCase{"BlanksInsideTheValueVanish", "MusicVolume = 8 0;\r\n", "MusicVolume", 80},
    ValueCase{"KeyIgnoresCase", "showfps=true\r\n", "ShowFPS", 1},
    ValueCase{"SemicolonRightAfterTheValue", "Music=false;\r\n", "Music", 0},
    ValueCase{"FirstOfTwoLinesCounts", "MW=640\r\nMW=1024\r\n", "MW", 640},
    ValueCase{"NotANumber", "MW = abc\r\n", "MW", 0},
    ValueCase{"TabsAndCyrillicRemoved", "\tMH\t= 6\xc0\xc1" "00;\r\n", "MH", 600},
    ValueCase{"NegativeNumber", "FSAA=-3\r\n", "FSAA", -3},
    ValueCase{"ThirtyDigitsClampToTheLimit", "MW=123456789012345678901234567890\r\n", "MW", 2147483647},
    ValueCase{"ThirtyDigitsNegative", "MW=-123456789012345678901234567890\r\n", "MW", -2147483647 - 1},
    ValueCase{"LfLineEnds", "MW=640\nMH=480\n", "MH", 480},
    ValueCase{"LoneCrLineEnds", "MW=640\rMH=480\r", "MH", 480},
    ValueCase{"LastLineWithoutLineEnd", "MW=640\r\nMH=480", "MH", 480}),
    [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST(DefSettings, CyrillicKeyBecomesAnEmptyKey)
{
    NoticeRecorder recorder;
    DefSettingsTable table;
    // Every byte of the key is a blank or above 0x7F, so cleaning leaves "=1". The line still has
    // its equals sign and therefore makes a pair, with an empty key and without a notice.
    Parse("\xcf\xf0\xe8\xe2\xe5\xf2 \xec\xe8\xf0=1\r\n", table);
    ASSERT_EQ(table.count, 1);
    EXPECT_EQ(table.pairs[0].key, "");
    EXPECT_EQ(table.pairs[0].value, "1");
    EXPECT_TRUE(NoticeRecorder::Notices().empty());
}

TEST(DefSettings, CommentAndBlankLinesGiveNoPairs)
{
    DefSettingsTable table;
    // After cleaning, each of these lines is empty. An empty line is skipped before the search for
    // an equals sign, so it is not stored as a malformed one.
    Parse("; comment = 1\r\n\r\n   \t\r\n;\r\n", table);
    EXPECT_EQ(table.count, 0);
}

TEST(DefSettings, LineWithoutEqualsIsReportedAndStoredWhole)
{
    NoticeRecorder recorder;
    DefSettingsTable table;
    // The first line has no equals sign and serves as both key and value. The second is split at
    // its first equals sign only.
    Parse("Music\r\nMW=a=b\r\n", table);
    ASSERT_EQ(NoticeRecorder::Notices().size(), 1u);
    EXPECT_EQ(NoticeRecorder::Notices()[0].first, kDefSettingsMalformedLineText);
    EXPECT_EQ(NoticeRecorder::Notices()[0].second, "");
    ASSERT_EQ(table.count, 2);
    EXPECT_EQ(table.pairs[0].key, "Music");
    EXPECT_EQ(table.pairs[0].value, "Music");
    // The stored value keeps its case, as the check above shows; lowering happens in the lookup.
    // That is why TRUE and true read alike.
    EXPECT_EQ(GetDefSetting(table, "Music", NoticeRecorder::Show), "music");
    EXPECT_EQ(GetDefSettingInt(table, "Music", NoticeRecorder::Show), 0);
    EXPECT_EQ(GetDefSetting(table, "mw", NoticeRecorder::Show), "a=b");  // later '=' belong to the value
    // Lookups that find their key add no notice, so the count is still the one from parsing.
    EXPECT_EQ(NoticeRecorder::Notices().size(), 1u);
}

TEST(DefSettings, MissingKeyIsReportedWithTheLoweredKeyAsCaption)
{
    NoticeRecorder recorder;
    DefSettingsTable table;
    Parse("MW=640\r\n", table);
    // A failed lookup has to leave the output alone. That lets a caller preset a default and pass
    // it in.
    std::string value = "unchanged";
    EXPECT_FALSE(LookUpDefSetting(table, "Main_Web_Site_URL", NoticeRecorder::Show, &value));
    EXPECT_EQ(value, "unchanged");
    // The integer form returns 0 for a missing key, the same as for a stored 0. Only the notice
    // tells the two apart, so code that must keep an old value needs the bool form.
    EXPECT_EQ(GetDefSettingInt(table, "MH", NoticeRecorder::Show), 0);
    ASSERT_EQ(NoticeRecorder::Notices().size(), 2u);
    EXPECT_EQ(NoticeRecorder::Notices()[0].first, kDefSettingsMissingKeyText);
    EXPECT_EQ(NoticeRecorder::Notices()[0].second, "main_web_site_url");
    EXPECT_EQ(NoticeRecorder::Notices()[1].second, "mh");
}

TEST(DefSettings, PairsPastTheCapacityAreDropped)
{
    std::string text;
    // Fills the table to its last place, with each value equal to its key's number, so a pair that
    // was overwritten or shifted shows as a wrong value.
    for (int i = 0; i < kDefSettingCapacity; ++i)
        text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    // Two more lines for the full table: a valid pair, which must not be found later, and a
    // malformed line, which must not be reported.
    text += "MW=640\r\nno equals sign\r\n";
    NoticeRecorder recorder;
    DefSettingsTable table;
    Parse(text, table);
    EXPECT_EQ(table.count, kDefSettingCapacity);
    EXPECT_EQ(GetDefSettingInt(table, "Key99", NoticeRecorder::Show), 99);
    // This has to come before the MW lookup below, which fails and would add a notice of its own.
    EXPECT_EQ(NoticeRecorder::Notices().size(), 0u);
    std::string value;
    EXPECT_FALSE(LookUpDefSetting(table, "MW", NoticeRecorder::Show, &value));
}

TEST(DefSettings, ApplySetsEveryField)
{
    NoticeRecorder recorder;
    DefSettingsTable table;
    Parse(AllKeys(), table);
    SaverSettings defaults = kBuiltIn;
    // Starts at 1 so that the 0 expected below can come only from "PS_Fire = false".
    uint8_t ups = 1;
    ApplyDefSettings(table, NoticeRecorder::Show, defaults, ups);
    EXPECT_TRUE(NoticeRecorder::Notices().empty());
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(defaults.ShowFPS, 0);
    EXPECT_EQ(defaults.ExitOnMouseMove, 0);
    EXPECT_EQ(defaults.ShowTime, 1);
    EXPECT_EQ(defaults.Music, 1);
    EXPECT_EQ(defaults.SFX, 1);
    EXPECT_EQ(defaults.MusicVolume, 80);
    EXPECT_EQ(defaults.Width, 1024);
    EXPECT_EQ(defaults.Height, 768);
    EXPECT_EQ(defaults.BitCount, 16);
    EXPECT_EQ(defaults.FSAA, 2);
    EXPECT_EQ(defaults.UseDesktopSettings, 0);
    EXPECT_EQ(defaults.DigClock_24H, 1);
    EXPECT_EQ(defaults.GmCntrl, 120);
}

TEST(DefSettings, ApplyConversions)
{
    NoticeRecorder recorder;
    DefSettingsTable table;
    // The first pair of a key counts, so these lines win over the same keys of AllKeys.
    Parse("GammControl = 300;\r\nPS_Fire = 7;\r\nShowFPS = 5;\r\nDigClock_24H = 9;\r\n" + AllKeys(), table);
    SaverSettings defaults = kBuiltIn;
    uint8_t ups = 0;
    ApplyDefSettings(table, NoticeRecorder::Show, defaults, ups);
    // The gamma field holds eight bits, so 300 wraps to 300 - 256 = 44. The value is neither
    // clamped nor rejected.
    EXPECT_EQ(defaults.GmCntrl, 44);
    // PS_Fire = 7 is reduced to 1, unlike ShowFPS, which keeps its 5.
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(defaults.ShowFPS, 5);       // an integer field takes the number unchanged
    EXPECT_EQ(defaults.DigClock_24H, 1);  // the byte flags become 1
}

TEST(DefSettings, MissingKeyKeepsTheBuiltInValue)
{
    NoticeRecorder recorder;
    DefSettingsTable table;
    Parse("MW = 1024;\r\n", table);
    SaverSettings defaults = kBuiltIn;
    uint8_t ups = 1;
    ApplyDefSettings(table, NoticeRecorder::Show, defaults, ups);
    EXPECT_EQ(defaults.Width, 1024);
    EXPECT_EQ(defaults.Height, 600);
    EXPECT_EQ(defaults.ExitOnMouseMove, 1);
    EXPECT_EQ(defaults.MusicVolume, 60);
    EXPECT_EQ(defaults.GmCntrl, 100);
    EXPECT_EQ(ups, 1);
    // Fourteen keys are looked up and one is present, which leaves thirteen. The missing ones also
    // must not be read as 0, which is why the fields and ups above still hold their old values.
    EXPECT_EQ(NoticeRecorder::Notices().size(), 13u);  // one box per missing key
}

TEST(DefSettings, LfOnlyTextKeepsEverySetting)
{
    std::string text = AllKeys();
    std::string lfOnly;
    for (char c : text)
        if (c != '\r')
            lfOnly += c;
    NoticeRecorder recorder;
    DefSettingsTable table;
    // The comment line in front is the point of the test: if LF did not end a line, the comment
    // would run to the end of the text and take every setting with it.
    Parse("; defaults\n" + lfOnly, table);
    SaverSettings defaults = kBuiltIn;
    uint8_t ups = 1;
    ApplyDefSettings(table, NoticeRecorder::Show, defaults, ups);
    EXPECT_TRUE(NoticeRecorder::Notices().empty());
    EXPECT_EQ(defaults.Width, 1024);
    EXPECT_EQ(defaults.GmCntrl, 120);
    EXPECT_EQ(defaults.DigClock_24H, 1);
}

TEST(DefSettings, StripLineKeepsPrintableAsciiUpToTheComment)
{
    // The blank, the tab, 0x01 and 0xE9 are removed and everything from the semicolon on is cut,
    // while 0x7F stays although it is a control character. The literal is split so that the b is
    // not read as part of the hex escape.
    std::string line = " \tA\x01=\x7f" "b\xe9;c=d";
    StripLine(line);
    EXPECT_EQ(line, "A=\x7f" "b");
}

// The shipped text: code page 1251, CR LF, the fifteen keys, no box.
TEST(DefSettings, ShippedTextGivesTheShippedDefaults)
{
    std::ifstream file(VASTREL_TEXT_DIR "/DefSettings.txt", std::ios::binary);
    ASSERT_TRUE(file.is_open());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Run on the raw bytes, since the parser accepts any line end and would hide a file saved with
    // LF alone.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "LF without CR at " << i;
        }
    }
    NoticeRecorder recorder;
    DefSettingsTable table;
    Parse(text, table);
    ASSERT_EQ(table.count, 15);
    // Pairs keep the order and the letter case of the file, so moving or respelling a key in the
    // shipped text fails here.
    const char* order[] = {"ShowFPS", "ExitOnMouseMove", "ShowTime", "Music", "SFX", "MusicVolume", "MW", "MH",
                           "MBitCount", "FSAA", "UseDktpSet", "DigClock_24H", "GammControl", "PS_Fire",
                           "main_web_site_url"};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(table.pairs[i].key, order[i]);
    SaverSettings defaults = kBuiltIn;
    uint8_t ups = 0;
    ApplyDefSettings(table, NoticeRecorder::Show, defaults, ups);
    // Differs from kBuiltIn in two fields, ExitOnMouseMove (1 to 0) and MusicVolume (60 to 80).
    // These two, together with ups going from 0 to 1, show that the text was really applied.
    const SaverSettings shipped = {0, 0, 1, 1, 1, 80, 800, 600, 32, 0, 1, 0, 100};
    EXPECT_EQ(SettingsFields(defaults), SettingsFields(shipped));
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(GetDefSetting(table, "main_web_site_url", NoticeRecorder::Show), "https://www.example.com/");
    EXPECT_TRUE(NoticeRecorder::Notices().empty());
}

} // namespace
