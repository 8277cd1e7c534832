// What the configuration dialog's controls show for the settings, and what each control does
// to them: platform-free, so the rules are tested natively and the dialog procedure only moves
// values between these records and the controls.
#pragma once

#include <cstdint>
#include <string>

#include "frame/config/SaverSettings.h"
#include "frame/device/VideoModes.h"

// Trackbar request codes of WM_HSCROLL (the low word of WPARAM).
constexpr int kTrackLineUp = 0;
constexpr int kTrackLineDown = 1;
constexpr int kTrackPageUp = 2;
constexpr int kTrackPageDown = 3;
constexpr int kTrackThumbPosition = 4;
constexpr int kTrackThumbTrack = 5;
constexpr int kTrackTop = 6;
constexpr int kTrackBottom = 7;
constexpr int kTrackEndTrack = 8;

struct CheckMark {
    int id;
    int checked;  // 0 or 1
};

struct ControlEnable {
    int id;
    int enabled;  // 0 or 1
};

struct TrackbarSetup {
    int id;
    int minimum;
    int maximum;
    int position;
    int pageSize;
};

constexpr int kMaxToggleMarks = 2;
constexpr int kMaxToggleEnables = 2;

// What a click on one of the check boxes or radio buttons changed.
struct ToggleEffect {
    int handled;  // 0 when the id is not one of them
    CheckMark marks[kMaxToggleMarks];
    int markCount;
    ControlEnable enables[kMaxToggleEnables];
    int enableCount;
};

// Flips or sets the setting behind the control and says which marks and enabled states follow.
ToggleEffect ApplyConfigToggle(SaverSettings& settings, int controlId);

constexpr int kInitMarkCount = 8;
constexpr int kInitEnableCount = 5;

// Every control value the dialog shows for the settings.
struct ConfigControlState {
    CheckMark marks[kInitMarkCount];
    ControlEnable enables[kInitEnableCount];
    TrackbarSetup gamma;
    TrackbarSetup volume;
    int sfxHidden;  // the product has no sound effects: the SFX box is hidden
};

// The control values for the settings; with no sound effects in the product SFX becomes 0.
ConfigControlState ConfigStateFromSettings(SaverSettings& settings, int sfxAvailable);

// Which trackbar positions a WM_HSCROLL request takes over.
struct ScrollEffect {
    int volumeRead;
    int gammaRead;  // the gamma label shows the new percentage
};

// Volume follows page steps and thumb dragging; gamma also the end of every action. The gamma
// keeps the position's low 8 bits, as the record's byte does.
ScrollEffect ApplyTrackbarScroll(SaverSettings& settings, int requestCode, int volumePosition,
                                 int gammaPosition);

// The device list's current choice copied into the settings: size, 32 or 16 bits from the
// format, and the multisample type when withMultisample is set.
void TakeOverVideoChoice(SaverSettings& settings, uint32_t width, uint32_t height, FormatCode format,
                         int multisampleType, int withMultisample);

// The multisample table entry of the given rank among the supported entries (counted from 0),
// or -1 when there is no such entry.
int MultisampleEntryOfRank(int rank, const int supported[kMultisampleEntries]);

constexpr int kConfigCaptionCount = 22;

struct ControlCaption {
    int id;
    std::string text;
};

// The control texts of the dialog from the UI text table, in the order they are set.
void ConfigDialogCaptions(ControlCaption captions[kConfigCaptionCount]);
