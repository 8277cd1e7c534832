/*
 * Plain arithmetic that turns layout fractions, a slot number or a viewport size into rectangles
 * and a packed colour, without touching the device or keeping state.
 */
#include "frame/hud/HudGeometry.h"

QuadRect HudGlyphQuad(const float layout[kHudLayoutCount], float left, float top, int slot)
{
    QuadRect quad;
    quad.x = left + static_cast<float>(slot) * layout[kHudGlyphWidth] * layout[kHudAdvanceFactor];
    quad.y = top;
    quad.w = layout[kHudGlyphWidth];
    quad.h = layout[kHudGlyphHeight];
    return quad;
}

QuadRect HudOutlineQuad(const QuadRect& glyph)
{
    return QuadRect{glyph.x, glyph.y, glyph.w * kHudOutlineFactor, glyph.h * kHudOutlineFactor};
}

float HudClockLeft(const float layout[kHudLayoutCount], bool twentyFourHour)
{
    const float left = layout[kHudClockLeft];
    if (twentyFourHour) return left;
    // With glyph width 0.02 and advance factor 0.8 a slot is 0.016 wide, so a left edge of 0.9
    // becomes 0.868.
    return left - 2.0f * (layout[kHudGlyphWidth] * layout[kHudAdvanceFactor]);
}

uint32_t HudGlyphColour(uint8_t red, uint8_t green, uint8_t blue)
{
    // Each byte keeps its own place, so the sums never carry: 255, 128, 0 gives 0xFFFF8000.
    return 0xFF000000u + red * 0x10000u + green * 0x100u + blue;
}

void LoadingCornerQuads(float viewportWidth, float viewportHeight, QuadRect corners[kLoadingCornerCount])
{
    // Both viewport sizes must be above zero.
    const float w = kLoadingCornerWidth / viewportWidth;
    const float h = kLoadingCornerHeight / viewportHeight;
    corners[kCornerBottomRight] = QuadRect{1.0f - w, 1.0f - h, w, h};
    corners[kCornerBottomLeft] = QuadRect{0.0f, 1.0f - h, w, h};
    corners[kCornerTopLeft] = QuadRect{0.0f, 0.0f, w, h};
    corners[kCornerTopRight] = QuadRect{1.0f - w, 0.0f, w, h};
}
