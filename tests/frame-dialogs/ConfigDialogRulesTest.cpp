// The configuration dialog's rules: what each control does to the settings, what the controls
// show for the settings, the trackbar requests, the antialiasing ranks and the captions.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frame/config/CaptionTable.h"
#include "frame/dialogs/ConfigDialogRules.h"
#include "frame/dialogs/DialogIds.h"

namespace {

// The dialog manager's ids of OK and Cancel.
constexpr int kOk = 1;
constexpr int kCancel = 2;

// Common starting point of the tests: sound, clock and desktop settings on, 12-hour style, volume
// 80 and gamma 100. Many expected values below rest on these numbers, so a change here changes
// what a single click leads to.
SaverSettings Shipped()
{
    SaverSettings s{};
    s.ShowFPS = 0;
    s.ExitOnMouseMove = 0;
    s.ShowTime = 1;
    s.Music = 1;
    s.SFX = 1;
    s.MusicVolume = 80;
    s.Width = 800;
    s.Height = 600;
    s.BitCount = 32;
    s.FSAA = 0;
    s.UseDesktopSettings = 1;
    s.DigClock_24H = 0;
    s.GmCntrl = 100;
    return s;
}

// Gives the mark the effect sets for a control, or -1 when the effect does not mention it. That
// keeps "uncheck this box" (0) apart from "leave this box alone". Only the first markCount entries
// are looked at.
int MarkOf(const ToggleEffect& e, int id)
{
    for (int i = 0; i < e.markCount; ++i) {
        if (e.marks[i].id == id) return e.marks[i].checked;
    }
    return -1;
}

// The same for enabling: 0 disables the control, 1 enables it and -1 means the effect leaves it as
// it is.
int EnableOf(const ToggleEffect& e, int id)
{
    for (int i = 0; i < e.enableCount; ++i) {
        if (e.enables[i].id == id) return e.enables[i].enabled;
    }
    return -1;
}

TEST(ConfigToggle, EachBoxFlipsItsSettingAndItsMarkFollows)
{
    // The member pointer ties each box to the setting it must flip, so one loop can check all the
    // pairs and a box wired to the wrong field fails under its own id.
    struct Case {
        int id;
        int32_t SaverSettings::*field;
    };
    const Case cases[] = {
        {IDC_SHOW_FPS, &SaverSettings::ShowFPS},
        {IDC_SHOW_TIME, &SaverSettings::ShowTime},
        {IDC_EXIT_ON_MOUSE_MOVE, &SaverSettings::ExitOnMouseMove},
        {IDC_ENABLE_SFX, &SaverSettings::SFX},
        {IDC_ENABLE_MUSIC, &SaverSettings::Music},
        {IDC_USE_DESKTOP_SETTINGS, &SaverSettings::UseDesktopSettings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SaverSettings s = Shipped();
        s.*c.field = 5;  // any nonzero value is true: one click makes it false
        ToggleEffect e = ApplyConfigToggle(s, c.id);
        EXPECT_EQ(e.handled, 1);
        EXPECT_EQ(s.*c.field, 0);
        EXPECT_EQ(MarkOf(e, c.id), 0);
        // The second click starts from 0 and stores 1; the earlier 5 does not come back.
        e = ApplyConfigToggle(s, c.id);
        EXPECT_EQ(s.*c.field, 1);
        EXPECT_EQ(MarkOf(e, c.id), 1);
    }
}

// The two style buttons act as a pair: a click sets the style outright instead of flipping it, and
// the effect carries both marks so that one goes on as the other goes off.
TEST(ConfigToggle, ClockStyleButtonsSetTheStyleAndBothMarks)
{
    SaverSettings s = Shipped();
    ToggleEffect e = ApplyConfigToggle(s, IDC_CLOCK_24H);
    EXPECT_EQ(s.DigClock_24H, 1);
    EXPECT_EQ(MarkOf(e, IDC_CLOCK_24H), 1);
    EXPECT_EQ(MarkOf(e, IDC_CLOCK_12H), 0);
    e = ApplyConfigToggle(s, IDC_CLOCK_24H);  // the same button again keeps the style
    EXPECT_EQ(s.DigClock_24H, 1);
    e = ApplyConfigToggle(s, IDC_CLOCK_12H);
    EXPECT_EQ(s.DigClock_24H, 0);
    EXPECT_EQ(MarkOf(e, IDC_CLOCK_24H), 0);
    EXPECT_EQ(MarkOf(e, IDC_CLOCK_12H), 1);
}

// The steps build on each other through the same settings, so their order matters. Each click
// flips one switch, and the effect must enable or disable the controls that depend on it.
TEST(ConfigToggle, DependentControlsFollowTheirSwitch)
{
    SaverSettings s = Shipped();
    // With music off, switching SFX from 1 to 0 leaves no sound at all, which disables the volume.
    // The next click turns music on and enables it again.
    s.Music = 0;
    s.SFX = 1;
    ToggleEffect e = ApplyConfigToggle(s, IDC_ENABLE_SFX);  // both off now
    EXPECT_EQ(EnableOf(e, IDC_VOLUME_TRACKBAR), 0);
    EXPECT_EQ(EnableOf(e, IDC_VOLUME_LABEL), 0);
    e = ApplyConfigToggle(s, IDC_ENABLE_MUSIC);  // either one on enables the volume
    EXPECT_EQ(EnableOf(e, IDC_VOLUME_TRACKBAR), 1);
    EXPECT_EQ(EnableOf(e, IDC_VOLUME_LABEL), 1);

    // The clock was on, so this click turns it off and its two style buttons are disabled.
    e = ApplyConfigToggle(s, IDC_SHOW_TIME);
    EXPECT_EQ(EnableOf(e, IDC_CLOCK_24H), 0);
    EXPECT_EQ(EnableOf(e, IDC_CLOCK_12H), 0);
    EXPECT_EQ(MarkOf(e, IDC_CLOCK_24H), -1);  // the style marks are kept as they are

    // Desktop settings were on; with them off the user's own mode counts, so the mode list becomes
    // available.
    e = ApplyConfigToggle(s, IDC_USE_DESKTOP_SETTINGS);
    EXPECT_EQ(EnableOf(e, IDC_VIDEO_MODE_LIST), 1);
    EXPECT_EQ(EnableOf(e, IDC_ANTIALIASING_LIST), -1);  // never disabled
}

TEST(ConfigToggle, OtherIdsChangeNothing)
{
    for (int id : {kOk, kCancel, IDC_ABOUT_BUTTON, IDC_VISIT_BUTTON, IDC_RESTORE_DEFAULTS, 1112, 0}) {
        // Fresh settings for each id, so a change made by one id cannot hide behind the next.
        SaverSettings s = Shipped();
        const ToggleEffect e = ApplyConfigToggle(s, id);
        EXPECT_EQ(e.handled, 0) << id;
        EXPECT_EQ(e.markCount + e.enableCount, 0) << id;
        // The comparison covers the whole structure, so a change to a field that no other check
        // names is caught too.
        const SaverSettings shipped = Shipped();
        EXPECT_EQ(memcmp(&s, &shipped, sizeof s), 0) << id;
    }
}

// Looks up a mark in the full dialog state. Here the whole array is searched, as the state has no
// separate count of used entries; -1 means the control has no mark.
int StateMark(const ConfigControlState& state, int id)
{
    for (const CheckMark& m : state.marks) {
        if (m.id == id) return m.checked;
    }
    return -1;
}

int StateEnable(const ConfigControlState& state, int id)
{
    for (const ControlEnable& e : state.enables) {
        if (e.id == id) return e.enabled;
    }
    return -1;
}

TEST(ConfigState, ControlsShowTheSettings)
{
    SaverSettings s = Shipped();
    // Any nonzero setting must show as mark 1, so 2 is used here instead of 1.
    s.ShowFPS = 2;
    s.DigClock_24H = 1;
    s.GmCntrl = 150;
    s.MusicVolume = 35;
    const ConfigControlState state = ConfigStateFromSettings(s, 1);
    EXPECT_EQ(StateMark(state, IDC_SHOW_FPS), 1);
    EXPECT_EQ(StateMark(state, IDC_SHOW_TIME), 1);
    EXPECT_EQ(StateMark(state, IDC_CLOCK_24H), 1);
    EXPECT_EQ(StateMark(state, IDC_CLOCK_12H), 0);
    EXPECT_EQ(StateMark(state, IDC_EXIT_ON_MOUSE_MOVE), 0);
    EXPECT_EQ(StateMark(state, IDC_ENABLE_SFX), 1);
    EXPECT_EQ(StateMark(state, IDC_ENABLE_MUSIC), 1);
    EXPECT_EQ(StateMark(state, IDC_USE_DESKTOP_SETTINGS), 1);
    // Desktop settings are on in the starting values, which blocks the mode list.
    EXPECT_EQ(StateEnable(state, IDC_VIDEO_MODE_LIST), 0);
    EXPECT_EQ(StateEnable(state, IDC_CLOCK_24H), 1);
    EXPECT_EQ(StateEnable(state, IDC_VOLUME_TRACKBAR), 1);
    EXPECT_EQ(state.sfxHidden, 0);
    EXPECT_EQ(s.SFX, 1);

    // The fourth number is the position, taken from the settings: 150 from GmCntrl and 35 from
    // MusicVolume. The comparisons below check the complete setup of each trackbar at once.
    const TrackbarSetup gamma{IDC_GAMMA_TRACKBAR, 10, 200, 150, 1};
    const TrackbarSetup volume{IDC_VOLUME_TRACKBAR, 1, 100, 35, 10};
    EXPECT_EQ(memcmp(&state.gamma, &gamma, sizeof gamma), 0);
    EXPECT_EQ(memcmp(&state.volume, &volume, sizeof volume), 0);
}

// Passing 0 says that there are no sound effects. The call then changes the settings themselves as
// well as the returned state, so the caller's SFX is 0 afterwards.
TEST(ConfigState, WithoutSoundEffectsTheBoxIsHiddenAndSfxCleared)
{
    SaverSettings s = Shipped();
    // SFX is still 1 on entry, so with music off the volume is disabled only if SFX is cleared
    // before the enable state is worked out.
    s.Music = 0;
    s.ShowTime = 0;
    s.UseDesktopSettings = 0;
    const ConfigControlState state = ConfigStateFromSettings(s, 0);
    EXPECT_EQ(state.sfxHidden, 1);
    EXPECT_EQ(s.SFX, 0);
    EXPECT_EQ(StateMark(state, IDC_ENABLE_SFX), 0);
    EXPECT_EQ(StateEnable(state, IDC_VOLUME_TRACKBAR), 0);
    EXPECT_EQ(StateEnable(state, IDC_VOLUME_LABEL), 0);
    EXPECT_EQ(StateEnable(state, IDC_CLOCK_24H), 0);
    EXPECT_EQ(StateEnable(state, IDC_CLOCK_12H), 0);
    EXPECT_EQ(StateMark(state, IDC_CLOCK_12H), 1);  // disabled, still marked
    EXPECT_EQ(StateEnable(state, IDC_VIDEO_MODE_LIST), 1);
}

// Each scroll code decides separately whether the volume and the gamma position are taken over.
// Paging and thumb tracking take both, the thumb position and end codes take gamma alone, and the
// line, top and bottom codes take neither.
TEST(TrackbarScroll, RequestsTakeOverThePositionsByTheirCode)
{
    struct Case {
        int code;
        int volumeRead;
        int gammaRead;
    };
    const Case cases[] = {
        {kTrackLineUp, 0, 0},        {kTrackLineDown, 0, 0},   {kTrackPageUp, 1, 1},
        {kTrackPageDown, 1, 1},      {kTrackThumbPosition, 0, 1}, {kTrackThumbTrack, 1, 1},
        {kTrackTop, 0, 0},           {kTrackBottom, 0, 0},     {kTrackEndTrack, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        SaverSettings s = Shipped();
        // The positions 42 and 150 differ from the starting 80 and 100, so the checks below can
        // tell a value taken over from one left alone.
        const ScrollEffect e = ApplyTrackbarScroll(s, c.code, 42, 150);
        EXPECT_EQ(e.volumeRead, c.volumeRead);
        EXPECT_EQ(e.gammaRead, c.gammaRead);
        EXPECT_EQ(s.MusicVolume, c.volumeRead ? 42 : 80);
        EXPECT_EQ(s.GmCntrl, c.gammaRead ? 150 : 100);
    }
}

// 300 is 256 + 44, so the stored gamma is 44.
TEST(TrackbarScroll, GammaKeepsTheLowByteOfThePosition)
{
    SaverSettings s = Shipped();
    ApplyTrackbarScroll(s, kTrackEndTrack, 1, 300);
    EXPECT_EQ(s.GmCntrl, 44);
}

TEST(VideoChoice, FormatGivesTheBitCountAndMultisampleIsOptional)
{
    SaverSettings s = Shipped();
    TakeOverVideoChoice(s, 1024, 768, kFormatR5G6B5, 4, 1);
    EXPECT_EQ(s.Width, 1024);
    EXPECT_EQ(s.Height, 768);
    EXPECT_EQ(s.BitCount, 16);
    EXPECT_EQ(s.FSAA, 4);
    // The last argument is 0, so the multisample type 2 is ignored and the 4 from the call before
    // stays.
    TakeOverVideoChoice(s, 640, 480, kFormatA8R8G8B8, 2, 0);
    EXPECT_EQ(s.BitCount, 32);
    EXPECT_EQ(s.FSAA, 4);
    // With the last argument 1, type 0 is a real choice and replaces the 4; it is not read as "no
    // value".
    TakeOverVideoChoice(s, 640, 480, kFormatX8R8G8B8, 0, 1);
    EXPECT_EQ(s.BitCount, 32);
    EXPECT_EQ(s.FSAA, 0);
}

// A rank is a position among the supported entries alone. With entries 0, 1 and 3 supported, rank
// 2 skips entry 2 and lands on entry 3, which holds type 4. A rank past the last supported entry,
// a negative rank and a table with nothing supported all give -1.
TEST(AntialiasingRank, CountsOnlySupportedEntries)
{
    int supported[kMultisampleEntries] = {};
    supported[0] = 1;  // none
    supported[1] = 1;  // 2 samples
    supported[3] = 1;  // 4 samples
    EXPECT_EQ(MultisampleEntryOfRank(0, supported), 0);
    EXPECT_EQ(MultisampleTypeOfEntry(MultisampleEntryOfRank(1, supported)), 2);
    EXPECT_EQ(MultisampleTypeOfEntry(MultisampleEntryOfRank(2, supported)), 4);
    EXPECT_EQ(MultisampleEntryOfRank(3, supported), -1);
    EXPECT_EQ(MultisampleEntryOfRank(-1, supported), -1);
    const int none[kMultisampleEntries] = {};
    EXPECT_EQ(MultisampleEntryOfRank(0, none), -1);
}

// Runs the real caption file through the parser and then asks for the dialog's captions. The
// parser fills the global g_CaptionTable, which the captions are drawn from, so parsing has to
// come first.
TEST(ConfigCaptions, ShippedTableGivesEveryControlItsText)
{
    std::ifstream file(VASTREL_TEXT_DIR "/CaptionTable.txt", std::ios::binary);
    // Binary mode keeps the bytes exactly as stored, without line end conversion. The extra
    // parentheses around the first argument make this a variable; without them it would declare a
    // function.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that cannot be opened gives an empty vector, and the test stops here instead of
    // reporting every caption as wrong.
    ASSERT_FALSE(bytes.empty());
    ParseCaptionTable(bytes.data(), bytes.size(), g_CaptionTable);

    ControlCaption captions[kConfigCaptionCount];
    ConfigDialogCaptions(captions);
    // Entries are compared index by index, so the order of the captions is checked along with ids
    // and texts. A new caption needs its row at the same place here.
    const ControlCaption expected[kConfigCaptionCount] = {
        {IDC_VIDEO_MODE_GROUP, "Video Mode"},
        {IDC_SOUND_GROUP, "Sound Control"},
        {IDC_GRAPHICS_GROUP, "Graphics"},
        {IDC_PRODUCTS_GROUP, "Products"},
        {IDC_MISC_GROUP, "Misc Options"},
        {IDC_USE_DESKTOP_SETTINGS, "Use Desktop Settings"},
        {IDC_ENABLE_MUSIC, "Enable Music"},
        {IDC_VOLUME_LABEL, "Master Volume"},
        {IDC_ENABLE_SFX, ""},  // the shipped table has no text for it
        {IDC_GAMMA_LABEL, "Gamma Control: 100%"},
        {IDC_ANTIALIASING_LABEL, "Fullscreen Antialiasing"},
        {IDC_VISIT_LABEL, "Visit our official web-site for more great 3D screensavers"},
        {IDC_RESTORE_DEFAULTS, "Restore Defaults"},
        {IDC_VISIT_BUTTON, "Visit..."},
        {kOk, "OK"},
        {kCancel, "Cancel"},
        {IDC_SHOW_FPS, "Show FPS"},
        {IDC_SHOW_TIME, "Show Time"},
        {IDC_CLOCK_24H, "24h format"},
        {IDC_CLOCK_12H, "12h format"},
        {IDC_EXIT_ON_MOUSE_MOVE, "Exit on Mouse Move"},
        {IDC_ABOUT_BUTTON, "About..."},
    };
    for (int i = 0; i < kConfigCaptionCount; ++i) {
        EXPECT_EQ(captions[i].id, expected[i].id) << i;
        EXPECT_EQ(captions[i].text, expected[i].text) << i;
    }
    // The window title and the about lines are not among the control captions, so they are read
    // straight from the parsed table.
    EXPECT_EQ(g_CaptionTable.configTitle, "Vastrel 3D Screensaver Configuration");
    EXPECT_EQ(g_CaptionTable.aboutLines[0], "Vastrel 3D Screensaver");
    EXPECT_EQ(g_CaptionTable.aboutLines[1], "");
}

} // namespace
