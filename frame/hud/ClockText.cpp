/*
 * Turns the time text and the frame rate into lists of slot and glyph pairs for the overlay to
 * draw. A slot is a position in the line and may be left out, so count is the number of glyphs,
 * not the width of the line. AddSlot drops whatever exceeds the array.
 */
#include "frame/hud/ClockText.h"

#include <cstdio>

int HudGlyphOfChar(char c)
{
    // The colon follows '9' in ASCII, so it yields 10, which is kGlyphColon; a minus sign becomes
    // the dot.
    if (c < '0' || c > ':') return kGlyphDot;
    return c - '0';
}

static void AddSlot(HudLine& line, int slot, int glyph)
{
    if (line.count >= kMaxFpsSlots) return;
    line.slots[line.count].slot = slot;
    line.slots[line.count].glyph = glyph;
    ++line.count;
}

static int DigitValue(char c)
{
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

HudLine BuildClockLine(const char time[kTimeTextLength], bool twentyFourHour)
{
    HudLine line{};
    if (twentyFourHour) {
        for (int i = 0; i < kTimeTextLength; ++i) AddSlot(line, i, HudGlyphOfChar(time[i]));
        return line;
    }
    // Hour 13 becomes 1 with tens 0, 22 becomes 10, 12 stays 12 as PM, and 00 turns into 12 as AM.
    int hour = 10 * DigitValue(time[0]) + DigitValue(time[1]);
    bool am = true;
    int tens = DigitValue(time[0]);
    int units = DigitValue(time[1]);
    if (hour >= 12) {
        am = false;
        if (hour != 12) hour -= 12;
        tens = hour < 10 ? 0 : 1;
        units = hour < 10 ? hour : hour - 10;
    }
    if (hour == 0) {
        tens = 1;
        units = 2;
    }
    if (tens != 0) AddSlot(line, 0, tens);
    AddSlot(line, 1, units);
    for (int i = 2; i < kTimeTextLength; ++i) AddSlot(line, i, HudGlyphOfChar(time[i]));
    AddSlot(line, 8, am ? kGlyphA : kGlyphP);
    AddSlot(line, 9, kGlyphM);
    return line;
}

HudLine BuildFpsLine(int fps)
{
    HudLine line{};
    char text[kMaxFpsSlots + 1];
    const int length = snprintf(text, sizeof text, "%i", fps);
    for (int i = 0; i < length && i < kMaxFpsSlots; ++i) AddSlot(line, i, HudGlyphOfChar(text[i]));
    return line;
}
