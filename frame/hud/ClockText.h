#pragma once
// Which glyph goes into which slot of the clock line and of the FPS line.

constexpr int kGlyphColon = 10;
constexpr int kGlyphDot = 11;
constexpr int kGlyphA = 12;
constexpr int kGlyphM = 13;
constexpr int kGlyphP = 14;
constexpr int kGlyphCount = 15;

constexpr int kTimeTextLength = 8;   // "hh:mm:ss"
constexpr int kMaxClockSlots = 10;   // 12-hour line: eight characters, then AM or PM
constexpr int kMaxFpsSlots = 12;     // the digits of any int

struct HudSlot {
    int slot;
    int glyph;
};

struct HudLine {
    HudSlot slots[kMaxFpsSlots];
    int count;
};

// Glyph of a character: c - '0' for '0' to ':', the dot for anything else.
int HudGlyphOfChar(char c);

// The clock line from the eight characters of the local time ("hh:mm:ss", 24-hour).
// The 12-hour line shows hours 1 to 12, leaves slot 0 empty for a single hour digit,
// and ends with AM or PM in slots 8 and 9.
HudLine BuildClockLine(const char time[kTimeTextLength], bool twentyFourHour);

// The FPS line: the decimal digits of fps, one slot each.
HudLine BuildFpsLine(int fps);
