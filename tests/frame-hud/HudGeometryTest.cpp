/*
 * Checks where the clock glyphs, their outlines and the loading pictures land on the screen. The
 * functions under test work in fractions of the screen, so results are multiplied by a screen size
 * and compared in pixels, with a small tolerance for float rounding.
 */
#include "frame/hud/HudGeometry.h"

#include <gtest/gtest.h>

namespace {

// Fractions of the screen: at 800x600, 0.048 gives a height of 28.8 pixels, 0.037 a width of 29.6,
// 0.7 a left edge of 560 and 0.92 a top of 552. The factor 1.0 steps one full glyph width per
// slot.
const float kBaseLayout[kHudLayoutCount] = {0.048f, 0.037f, 1.0f, 0.7f, 0.92f, 0.01f, 0.01f};
const float kProductLayout[kHudLayoutCount] = {0.06375f, 0.047f, 0.79f, 0.69f, 0.92f, 0.01f, 0.01f};

TEST(HudGeometry, BaseLayoutAt800x600)
{
    const QuadRect glyph = HudGlyphQuad(kBaseLayout, HudClockLeft(kBaseLayout, true), kBaseLayout[kHudClockTop], 0);
    EXPECT_NEAR(glyph.x * 800, 560.0, 1e-3);
    EXPECT_NEAR(glyph.y * 600, 552.0, 1e-3);
    EXPECT_NEAR(glyph.w * 800, 29.6, 1e-3);
    EXPECT_NEAR(glyph.h * 600, 28.8, 1e-3);
    const QuadRect outline = HudOutlineQuad(glyph);
    EXPECT_EQ(outline.x, glyph.x);
    EXPECT_EQ(outline.y, glyph.y);
    // The outline keeps the glyph's top left corner and is 1.07 times its size: 29.6 x 1.07 =
    // 31.672.
    EXPECT_NEAR(outline.w * 800, 31.672, 1e-3);
    EXPECT_NEAR(outline.h * 600, 30.816, 1e-3);
    const QuadRect last = HudGlyphQuad(kBaseLayout, glyph.x, glyph.y, 7);
    EXPECT_NEAR(last.x * 800, 560.0 + 7 * 29.6, 1e-3);
}

TEST(HudGeometry, TwelveHourLineEndsWhereTheTwentyFourHourLineEnds)
{
    for (const float* layout : {kBaseLayout, kProductLayout}) {
        const float advance = layout[kHudGlyphWidth] * layout[kHudAdvanceFactor];
        const float left24 = HudClockLeft(layout, true);
        const float left12 = HudClockLeft(layout, false);
        // The 12-hour line has ten slots against eight, so it starts two advances further left and
        // its slot 9 falls on slot 7 of the other.
        EXPECT_NEAR(left12, left24 - 2 * advance, 1e-6);
        EXPECT_NEAR(HudGlyphQuad(layout, left12, 0, 9).x, HudGlyphQuad(layout, left24, 0, 7).x, 1e-6);
    }
    EXPECT_NEAR(HudClockLeft(kBaseLayout, false) * 800, 560.0 - 2 * 29.6, 1e-3);
}

TEST(HudGeometry, GlyphColour)
{
    EXPECT_EQ(HudGlyphColour(255, 255, 255), 0xFFFFFFFFu);
    // Arguments are red, green, blue; alpha is full even for black.
    EXPECT_EQ(HudGlyphColour(0x12, 0x34, 0x56), 0xFF123456u);
    EXPECT_EQ(HudGlyphColour(0, 0, 0), 0xFF000000u);
}

TEST(HudGeometry, LoadingCornersInPixels)
{
    struct Case { float w, h; float rightX, bottomY; };
    // The pictures keep 256 x 128 pixels at every screen size here, so 640 - 256 = 384 and 480 -
    // 128 = 352.
    const Case cases[] = {{640, 480, 384, 352}, {1600, 1200, 1344, 1072}, {800, 600, 544, 472}};
    for (const Case& c : cases) {
        QuadRect corners[kLoadingCornerCount];
        LoadingCornerQuads(c.w, c.h, corners);
        const QuadRect& br = corners[kCornerBottomRight];
        EXPECT_NEAR(br.x * c.w, c.rightX, 1e-3);
        EXPECT_NEAR(br.y * c.h, c.bottomY, 1e-3);
        EXPECT_NEAR(br.w * c.w, 256, 1e-3);
        EXPECT_NEAR(br.h * c.h, 128, 1e-3);
        EXPECT_NEAR((br.x + br.w) * c.w, c.w, 1e-3);  // flush with the right and bottom edges
        EXPECT_NEAR((br.y + br.h) * c.h, c.h, 1e-3);
        EXPECT_EQ(corners[kCornerTopLeft].x, 0.0f);
        EXPECT_EQ(corners[kCornerTopLeft].y, 0.0f);
        EXPECT_EQ(corners[kCornerBottomLeft].x, 0.0f);
        EXPECT_EQ(corners[kCornerBottomLeft].y, br.y);
        EXPECT_EQ(corners[kCornerTopRight].x, br.x);
        EXPECT_EQ(corners[kCornerTopRight].y, 0.0f);
    }
}

}  // namespace
