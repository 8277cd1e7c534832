#pragma once
// Screen rectangles of the overlay and the loading screen, in fractions of the
// viewport (x of its width, y of its height).

#include <cstdint>

#include "frame/SaverMode.h"  // kHudLayoutCount

struct QuadRect {
    float x, y, w, h;
};

// Indices into the overlay layout (the application's hudLayout array).
enum HudLayoutIndex {
    kHudGlyphHeight = 0,
    kHudGlyphWidth = 1,
    kHudAdvanceFactor = 2,
    kHudClockLeft = 3,
    kHudClockTop = 4,
    kHudFpsLeft = 5,
    kHudFpsTop = 6,
};

constexpr float kHudOutlineFactor = 1.07f;

// The glyph in slot s of a line starting at (left, top): the pen moves glyph width
// times the advance factor per slot.
QuadRect HudGlyphQuad(const float layout[kHudLayoutCount], float left, float top, int slot);

// The darkening copy under a glyph: same top-left corner, 7% larger.
QuadRect HudOutlineQuad(const QuadRect& glyph);

// Left edge of the clock line; the 12-hour line has two more slots and ends where
// the 24-hour line ends.
float HudClockLeft(const float layout[kHudLayoutCount], bool twentyFourHour);

// Vertex colour of the glyphs: opaque, from red, green and blue.
uint32_t HudGlyphColour(uint8_t red, uint8_t green, uint8_t blue);

// Loading screen: the four corner pictures cover 256x128 pixels each.
constexpr float kLoadingCornerWidth = 256.0f;
constexpr float kLoadingCornerHeight = 128.0f;
enum LoadingCorner {
    kCornerBottomRight = 0,  // picture 480
    kCornerBottomLeft = 1,   // picture 481
    kCornerTopLeft = 2,      // picture 483
    kCornerTopRight = 3,     // picture 482
    kLoadingCornerCount = 4,
};

// The corner rectangles in drawing order (the order of LoadingCorner) for a viewport
// of the given size in pixels.
void LoadingCornerQuads(float viewportWidth, float viewportHeight, QuadRect corners[kLoadingCornerCount]);
