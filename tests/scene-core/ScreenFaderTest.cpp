/*
 * Checks the screen fader on local objects, without the scene's globals: how Update moves alpha
 * and clamps it, where Restart puts it for each direction, and how alpha is packed into the two
 * pass colours.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scene/fader/ScreenFader.h"

namespace {

ScreenFader FallingFader(float alpha)
{
    ScreenFader fader;
    fader.rising = 0;
    fader.speed = 30.0f;
    fader.alpha = alpha;
    return fader;
}

} // namespace

// A default fader rises: 250 + 30 is held at 255, and Restart takes it to 0. A falling one with a
// NaN step ends at 0 instead of carrying the NaN on.
TEST(ScreenFaderTest, AlphaIsHeldBetweenZeroAndOpaque)
{
    ScreenFader falling = FallingFader(10.0f);
    falling.Update(1.0f);
    EXPECT_EQ(falling.alpha, 0.0f);

    ScreenFader rising;
    rising.speed = 30.0f;
    rising.alpha = 250.0f;
    rising.Update(1.0f);
    EXPECT_EQ(rising.alpha, 255.0f);
    rising.Restart();
    EXPECT_EQ(rising.alpha, 0.0f);

    ScreenFader broken = FallingFader(100.0f);
    broken.Update(NAN);
    EXPECT_EQ(broken.alpha, 0.0f);
}

TEST(ScreenFaderTest, CutFadesOutOverEightAndAHalfUnits)
{
    ScreenFader fader = FallingFader(0.0f);
    fader.Restart();
    ASSERT_EQ(fader.alpha, 255.0f);
    constexpr float kFrame = 0.16f; // a 16 ms frame
    int frames = 0;
    // The frame limit ends the loop if alpha never reaches 0.
    while (fader.alpha > 0.0f && frames < 1000) {
        fader.Update(kFrame);
        ++frames;
    }
    // 255 / 30 = 8.5 units, reached within the frame that crosses it.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(8.5f / kFrame)));
}

// Alpha 127.9 becomes 127, 0x7F, in the top byte; blue 20 is 0x14 in the lowest.
TEST(ScreenFaderTest, PassColoursCarryTheTruncatedAlpha)
{
    ScreenFader fader = FallingFader(127.9f);
    EXPECT_EQ(fader.DimColour(), 0x7FFFFFFFu);
    fader.red = 0;
    fader.green = 0;
    fader.blue = 20;
    EXPECT_EQ(fader.OverlayColour(), 0x7F000014u);
    fader.alpha = 255.0f;
    EXPECT_EQ(fader.DimColour(), 0xFFFFFFFFu);
    fader.alpha = 0.0f;
    EXPECT_EQ(fader.OverlayColour(), 0x00000014u);
    fader.alpha = 300.0f; // out of range: opaque, not wrapped to 44
    EXPECT_EQ(fader.DimColour() >> 24, 255u);
}
