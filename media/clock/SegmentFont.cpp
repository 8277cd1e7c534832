/*
 * Turns a character into line strokes by looking up a bit mask and emitting the strokes whose bits
 * are set. The table holds only which segments are lit; their positions are worked out from the
 * caller's box, so one table serves any size. The strokes are centre lines without thickness,
 * which DrawStrokes adds later. Nothing is kept between calls.
 */
#include "SegmentFont.h"

#include <cstring>

namespace {

// Segments of a seven-segment cell, plus the extra strokes some letters need.
enum Segment : unsigned {
    // One bit per segment, so a character is an OR of them: '1' is 2 | 4 = 6.
    kTop = 1 << 0,
    kUpperRight = 1 << 1,
    kLowerRight = 1 << 2,
    kBottom = 1 << 3,
    kLowerLeft = 1 << 4,
    kUpperLeft = 1 << 5,
    kMiddle = 1 << 6,
    kDiagonalsToMiddle = 1 << 7,  // M: both top corners down to the centre
    kDiagonalFall = 1 << 8,       // N: top left to bottom right
    kCentreVertical = 1 << 9,     // I
    kMiddleRightHalf = 1 << 10,   // G
    kUpperDot = 1 << 11,
    kLowerDot = 1 << 12,
    kBottomDot = 1 << 13,
};

struct Letter {
    char c;
    unsigned segments;
};

// A new character needs just one row here, as long as the existing segments can form it.
const Letter kLetters[] = {
    {'0', kTop | kUpperRight | kLowerRight | kBottom | kLowerLeft | kUpperLeft},
    {'1', kUpperRight | kLowerRight},
    {'2', kTop | kUpperRight | kMiddle | kLowerLeft | kBottom},
    {'3', kTop | kUpperRight | kMiddle | kLowerRight | kBottom},
    {'4', kUpperLeft | kMiddle | kUpperRight | kLowerRight},
    {'5', kTop | kUpperLeft | kMiddle | kLowerRight | kBottom},
    {'6', kTop | kUpperLeft | kMiddle | kLowerLeft | kLowerRight | kBottom},
    {'7', kTop | kUpperRight | kLowerRight},
    {'8', kTop | kUpperRight | kLowerRight | kBottom | kLowerLeft | kUpperLeft | kMiddle},
    {'9', kTop | kUpperRight | kLowerRight | kBottom | kUpperLeft | kMiddle},
    {':', kUpperDot | kLowerDot},
    {'.', kBottomDot},
    {'A', kTop | kUpperRight | kLowerRight | kLowerLeft | kUpperLeft | kMiddle},
    {'P', kTop | kUpperRight | kLowerLeft | kUpperLeft | kMiddle},
    {'M', kUpperLeft | kLowerLeft | kUpperRight | kLowerRight | kDiagonalsToMiddle},
    {'L', kUpperLeft | kLowerLeft | kBottom},
    {'O', kTop | kUpperRight | kLowerRight | kBottom | kLowerLeft | kUpperLeft},
    {'D', kUpperRight | kLowerRight | kBottom | kLowerLeft | kMiddle},
    {'I', kCentreVertical},
    {'N', kUpperLeft | kLowerLeft | kUpperRight | kLowerRight | kDiagonalFall},
    {'G', kTop | kUpperLeft | kLowerLeft | kBottom | kLowerRight | kMiddleRightHalf},
};

} // namespace

std::vector<Stroke> SegmentStrokes(char c, float left, float top, float width, float height)
{
    unsigned segments = 0;
    // Without a match the mask stays 0, no stroke passes the test in add, and the result is empty.
    for (const Letter& letter : kLetters) {
        if (letter.c == c) segments = letter.segments;
    }
    // y grows downward. The clock's box (19, 9, 26, 46) gives r = 45, b = 55 and m = 32.
    const float l = left, r = left + width, t = top, b = top + height, m = top + height * 0.5f;
    const float cx = left + width * 0.5f;
    // Taken from the width for vertical segments too, so breaks are equal both ways; a width of 26
    // gives 3.12.
    const float gap = width * 0.12f;  // the small break between neighbouring segments
    std::vector<Stroke> strokes;
    // Every stroke is offered in turn and kept only if its bit is set, so one bit can own several
    // strokes.
    auto add = [&](unsigned segment, Stroke stroke) {
        if (segments & segment) strokes.push_back(stroke);
    };
    add(kTop, {l + gap, t, r - gap, t});
    add(kUpperRight, {r, t + gap, r, m - gap});
    add(kLowerRight, {r, m + gap, r, b - gap});
    add(kBottom, {l + gap, b, r - gap, b});
    add(kLowerLeft, {l, m + gap, l, b - gap});
    add(kUpperLeft, {l, t + gap, l, m - gap});
    add(kMiddle, {l + gap, m, r - gap, m});
    // Both diagonals share a bit and meet at one point, half a gap above the middle.
    add(kDiagonalsToMiddle, {l + gap, t + gap, cx, m - gap * 0.5f});
    add(kDiagonalsToMiddle, {r - gap, t + gap, cx, m - gap * 0.5f});
    add(kDiagonalFall, {l + gap, t + gap, r - gap, b - gap});
    add(kCentreVertical, {cx, t + gap, cx, b - gap});
    add(kMiddleRightHalf, {cx, m, r - gap, m});
    // Start and end coincide, which DrawStrokes paints as a disc. In the clock's box the two dots
    // lie at y 22.8 and 41.2, evenly about the middle.
    add(kUpperDot, {cx, t + height * 0.3f, cx, t + height * 0.3f});
    add(kLowerDot, {cx, t + height * 0.7f, cx, t + height * 0.7f});
    // Centred on the bottom edge itself, so half of the painted disc falls below the box; the
    // caller must leave room there.
    add(kBottomDot, {cx, b, cx, b});
    return strokes;
}
