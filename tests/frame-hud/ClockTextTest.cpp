/*
 * Checks the clock and frame-rate lines, which are built as lists of slot and glyph pairs. Render
 * turns such a list back into text, so a test can compare a whole line with a plain string in
 * which an undrawn slot shows as an underscore.
 */
#include "frame/hud/ClockText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The line as text, one character per slot, '_' for an empty slot.
std::string Render(const HudLine& line)
{
    // The position in this string is the glyph number: digits at 0 to 9, colon at 10, dot at 11,
    // then A, M and P.
    const char glyphs[] = "0123456789:.AMP";
    std::string text;
    for (int i = 0; i < line.count; ++i) {
        const HudSlot& s = line.slots[i];
        // Text grows only up to a slot that is drawn. If the first drawn slot is 1, the size
        // becomes 2 and slot 0 stays '_'; empty slots after the last glyph do not show.
        if (static_cast<int>(text.size()) <= s.slot) text.resize(s.slot + 1, '_');
        text[s.slot] = glyphs[s.glyph];
    }
    return text;
}

TEST(ClockText, TwelveHourLines)
{
    struct Case { const char* time; const char* shown; };
    const Case cases[] = {
        {"00:05:09", "12:05:09AM"}, {"09:30:00", "_9:30:00AM"}, {"12:00:00", "12:00:00PM"},
        {"13:15:00", "_1:15:00PM"}, {"23:59:59", "11:59:59PM"}, {"10:00:00", "10:00:00AM"},
        {"11:59:59", "11:59:59AM"}, {"22:00:00", "10:00:00PM"},
    };
    for (const Case& c : cases) EXPECT_EQ(Render(BuildClockLine(c.time, false)), c.shown) << c.time;
}

TEST(ClockText, TwelveHourLeavesSlotZeroUndrawnForOneDigit)
{
    const HudLine line = BuildClockLine("09:30:00", false);
    // One hour digit, six characters for ":30:00" and two for "AM" make nine.
    EXPECT_EQ(line.count, 9);
    for (int i = 0; i < line.count; ++i) EXPECT_NE(line.slots[i].slot, 0);
}

TEST(ClockText, TwentyFourHourKeepsTheLeadingZero)
{
    EXPECT_EQ(Render(BuildClockLine("09:30:00", true)), "09:30:00");
    EXPECT_EQ(Render(BuildClockLine("23:59:59", true)), "23:59:59");
    EXPECT_EQ(BuildClockLine("00:00:00", true).slots[2].glyph, kGlyphColon);
}

TEST(ClockText, FpsLines)
{
    EXPECT_EQ(Render(BuildFpsLine(0)), "0");
    const HudLine line = BuildFpsLine(125);
    ASSERT_EQ(line.count, 3);
    EXPECT_EQ(line.slots[0].slot, 0);
    EXPECT_EQ(Render(line), "125");
    EXPECT_EQ(Render(BuildFpsLine(-1)), ".1");                  // below '0' is the dot
    // The lowest int has ten digits and a sign. It is written as a subtraction because 2147483648
    // does not fit an int.
    EXPECT_EQ(BuildFpsLine(-2147483647 - 1).count, 11);         // every digit, bounded
}

TEST(ClockText, GlyphOfChar)
{
    EXPECT_EQ(HudGlyphOfChar('0'), 0);
    EXPECT_EQ(HudGlyphOfChar('9'), 9);
    EXPECT_EQ(HudGlyphOfChar(':'), kGlyphColon);
    EXPECT_EQ(HudGlyphOfChar('-'), kGlyphDot);
    EXPECT_EQ(HudGlyphOfChar('Z'), kGlyphDot);  // never past the table
}

}  // namespace
