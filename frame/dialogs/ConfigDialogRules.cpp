/*
 * Translates between the settings and plain descriptions of the dialog's controls, without calling
 * Windows. ConfigStateFromSettings describes a whole dialog, while ApplyConfigToggle and
 * ApplyTrackbarScroll change the settings for one user action and report just what follows from
 * it. These paths must agree on the dependencies: the clock style needs ShowTime, the mode list
 * needs UseDesktopSettings off, and the volume needs music or effects. No state is kept between
 * calls, so the caller has to carry out each reported change.
 */
#include "frame/dialogs/ConfigDialogRules.h"

#include "frame/config/CaptionTable.h"
#include "frame/dialogs/DialogIds.h"

namespace {

// Reduces any nonzero setting to 1, so a stored 5 still gives a valid check mark and 1 -
// Flag(value) stays 0 or 1.
int Flag(int32_t value) { return value != 0 ? 1 : 0; }

void Flip(int32_t& value) { value = value != 0 ? 0 : 1; }

// Appends without a bound check, as does AddEnable: one toggle may add at most kMaxToggleMarks
// marks and kMaxToggleEnables enabled states. A control that needs a third must raise the limit.
void AddMark(ToggleEffect& effect, int id, int checked) { effect.marks[effect.markCount++] = {id, checked}; }

void AddEnable(ToggleEffect& effect, int id, int enabled) { effect.enables[effect.enableCount++] = {id, enabled}; }

// The volume trackbar and its label serve both music and effects.
void AddVolumeEnables(ToggleEffect& effect, const SaverSettings& s)
{
    // Either source keeps the volume usable: switching music off while effects are on gives 0 | 1
    // = 1.
    const int sound = Flag(s.Music) | Flag(s.SFX);
    AddEnable(effect, IDC_VOLUME_LABEL, sound);
    AddEnable(effect, IDC_VOLUME_TRACKBAR, sound);
}

} // namespace

ToggleEffect ApplyConfigToggle(SaverSettings& s, int controlId)
{
    ToggleEffect effect{};
    // Set in advance and cleared only in the default case, where the counts are still zero.
    effect.handled = 1;
    switch (controlId) {
    case IDC_SHOW_FPS:
        Flip(s.ShowFPS);
        AddMark(effect, IDC_SHOW_FPS, Flag(s.ShowFPS));
        break;
    case IDC_SHOW_TIME:
        Flip(s.ShowTime);
        AddMark(effect, IDC_SHOW_TIME, Flag(s.ShowTime));
        AddEnable(effect, IDC_CLOCK_24H, Flag(s.ShowTime));
        AddEnable(effect, IDC_CLOCK_12H, Flag(s.ShowTime));
        break;
    case IDC_CLOCK_24H:
    case IDC_CLOCK_12H:
        // The radio pair sets the value instead of flipping it, so clicking the selected 24-hour
        // button again leaves it at 1 and the marks at 1 and 0.
        s.DigClock_24H = controlId == IDC_CLOCK_24H ? 1 : 0;
        AddMark(effect, IDC_CLOCK_24H, s.DigClock_24H);
        AddMark(effect, IDC_CLOCK_12H, 1 - s.DigClock_24H);
        break;
    case IDC_EXIT_ON_MOUSE_MOVE:
        Flip(s.ExitOnMouseMove);
        AddMark(effect, IDC_EXIT_ON_MOUSE_MOVE, Flag(s.ExitOnMouseMove));
        break;
    case IDC_ENABLE_SFX:
        Flip(s.SFX);
        AddMark(effect, IDC_ENABLE_SFX, Flag(s.SFX));
        AddVolumeEnables(effect, s);
        break;
    case IDC_ENABLE_MUSIC:
        Flip(s.Music);
        AddMark(effect, IDC_ENABLE_MUSIC, Flag(s.Music));
        AddVolumeEnables(effect, s);
        break;
    case IDC_USE_DESKTOP_SETTINGS:
        Flip(s.UseDesktopSettings);
        AddMark(effect, IDC_USE_DESKTOP_SETTINGS, Flag(s.UseDesktopSettings));
        AddEnable(effect, IDC_VIDEO_MODE_LIST, 1 - Flag(s.UseDesktopSettings));
        break;
    default:
        effect.handled = 0;
        break;
    }
    return effect;
}

ConfigControlState ConfigStateFromSettings(SaverSettings& s, int sfxAvailable)
{
    // Must precede the computation of sound, or a stored SFX of 1 would keep the volume enabled in
    // a product without effects. The change is made in the caller's record and is therefore stored
    // on OK.
    if (!sfxAvailable) s.SFX = 0;
    const int clock24 = s.DigClock_24H != 0 ? 1 : 0;
    const int sound = Flag(s.Music) | Flag(s.SFX);

    ConfigControlState state{};
    state.marks[0] = {IDC_SHOW_FPS, Flag(s.ShowFPS)};
    state.marks[1] = {IDC_SHOW_TIME, Flag(s.ShowTime)};
    state.marks[2] = {IDC_CLOCK_24H, clock24};
    state.marks[3] = {IDC_CLOCK_12H, 1 - clock24};
    state.marks[4] = {IDC_EXIT_ON_MOUSE_MOVE, Flag(s.ExitOnMouseMove)};
    state.marks[5] = {IDC_ENABLE_SFX, Flag(s.SFX)};
    state.marks[6] = {IDC_ENABLE_MUSIC, Flag(s.Music)};
    state.marks[7] = {IDC_USE_DESKTOP_SETTINGS, Flag(s.UseDesktopSettings)};
    state.enables[0] = {IDC_CLOCK_24H, Flag(s.ShowTime)};
    state.enables[1] = {IDC_CLOCK_12H, Flag(s.ShowTime)};
    state.enables[2] = {IDC_VIDEO_MODE_LIST, 1 - Flag(s.UseDesktopSettings)};
    state.enables[3] = {IDC_VOLUME_TRACKBAR, sound};
    state.enables[4] = {IDC_VOLUME_LABEL, sound};
    // The maximum of 200 fits the 8 bits that ApplyTrackbarScroll keeps; a position of 260 would
    // come back as 4.
    state.gamma = {IDC_GAMMA_TRACKBAR, 10, 200, s.GmCntrl, 1};
    state.volume = {IDC_VOLUME_TRACKBAR, 1, 100, s.MusicVolume, 10};
    state.sfxHidden = sfxAvailable ? 0 : 1;
    return state;
}

ScrollEffect ApplyTrackbarScroll(SaverSettings& s, int requestCode, int volumePosition, int gammaPosition)
{
    ScrollEffect effect{};
    // Page steps and dragging take both values. A line step takes neither, but the kTrackEndTrack
    // that follows it takes the gamma.
    const bool pageOrTrack =
        requestCode == kTrackPageUp || requestCode == kTrackPageDown || requestCode == kTrackThumbTrack;
    effect.volumeRead = pageOrTrack ? 1 : 0;
    effect.gammaRead =
        pageOrTrack || requestCode == kTrackThumbPosition || requestCode == kTrackEndTrack ? 1 : 0;
    if (effect.volumeRead) s.MusicVolume = volumePosition;
    if (effect.gammaRead) s.GmCntrl = static_cast<uint8_t>(gammaPosition & 0xFF);
    return effect;
}

void TakeOverVideoChoice(SaverSettings& s, uint32_t width, uint32_t height, FormatCode format,
                         int multisampleType, int withMultisample)
{
    s.Width = static_cast<int32_t>(width);
    s.Height = static_cast<int32_t>(height);
    // Only the bit count of the format survives: X8R8G8B8 is kept as 32 and R5G6B5 as 16.
    s.BitCount = ModeBitCount(format);
    if (withMultisample) s.FSAA = multisampleType;
}

// Counts rank down at each supported entry until it reaches 0. With entries 0, 2 and 5 supported,
// rank 2 passes 0 and 2 and returns 5, while rank 3 runs off the table and gives -1. Negative
// ranks, such as the -1 a combo box returns on error, are turned away first.
int MultisampleEntryOfRank(int rank, const int supported[kMultisampleEntries])
{
    if (rank < 0) return -1;
    for (int j = 0; j < kMultisampleEntries; ++j) {
        if (!supported[j]) continue;
        if (rank == 0) return j;
        --rank;
    }
    return -1;
}

void ConfigDialogCaptions(ControlCaption captions[kConfigCaptionCount])
{
    // One row per control: the key selects the caption and the suffix is appended unchanged. Rows
    // and kConfigCaptionCount must change together, because a missing row would be zero-filled and
    // leave null pointers for the loop below.
    struct Entry {
        int id;
        const char16_t* key;
        const char* suffix;
    };
    static const Entry kEntries[kConfigCaptionCount] = {
        {IDC_VIDEO_MODE_GROUP, u"video_mode_selection", ""},
        {IDC_SOUND_GROUP, u"sound_control", ""},
        {IDC_GRAPHICS_GROUP, u"graphics", ""},
        {IDC_PRODUCTS_GROUP, u"products", ""},
        {IDC_MISC_GROUP, u"misc_options", ""},
        {IDC_USE_DESKTOP_SETTINGS, u"use_desktop_settings", ""},
        {IDC_ENABLE_MUSIC, u"enable_music", ""},
        {IDC_VOLUME_LABEL, u"master_volume:", ""},
        {IDC_ENABLE_SFX, u"enable_sfx", ""},
        {IDC_GAMMA_LABEL, u"gamma_control:", " 100%"},
        {IDC_ANTIALIASING_LABEL, u"fullscreen_antialiasing", ""},
        {IDC_VISIT_LABEL, u"visit_our_official_web-site_for_more_great_3d_screensavers", ""},
        {IDC_RESTORE_DEFAULTS, u"restore_defaults", ""},
        {IDC_VISIT_BUTTON, u"visit...", ""},
        {1, u"ok", ""},      // IDOK
        {2, u"cancel", ""},  // IDCANCEL
        {IDC_SHOW_FPS, u"show_fps", ""},
        {IDC_SHOW_TIME, u"show_time", ""},
        {IDC_CLOCK_24H, u"24h_style", ""},
        {IDC_CLOCK_12H, u"12h_style", ""},
        {IDC_EXIT_ON_MOUSE_MOVE, u"exit_on_mouse_move", ""},
        {IDC_ABOUT_BUTTON, u"about", "..."},
    };
    // The gamma label shows a fixed percentage until the settings replace it; the About
    // button opens a box, hence the dots.
    for (int i = 0; i < kConfigCaptionCount; ++i) {
        captions[i].id = kEntries[i].id;
        captions[i].text = GetCaption(kEntries[i].key) + kEntries[i].suffix;
    }
}
