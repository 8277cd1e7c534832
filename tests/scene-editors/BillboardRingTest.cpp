// The billboard ring's cycle, frames and quads, with the scene's 15-bit generator.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "scene/SceneRandom.h"
#include "scene/billboard/BillboardRing.h"

namespace {

// Seeds the scene's generator, runs the ring, and checks each billboard's timer, cycle count,
// frame and quad. Several tests rely on the exact number and order of draws, so an extra draw, or
// one moved, shifts later expected values. Timers count down from 24 to 0, and the tests cover
// what happens when one runs out.
TEST(BillboardRingTest, FramesFadeInShowAndFadeOutOverTheCycle) {
    // As the timer falls, a cycle reads this table from right to left: 24 gives frame 0, 22.5
    // gives 1, and 4 holds from 19 down to 4.5.
    struct Case { float timer; int frame; } cases[] = {
        {0.0f, 0}, {0.99f, 0}, {1.0f, 1}, {4.5f, 4}, {5.0f, 4}, {18.9f, 4},
        {19.0f, 4}, {20.0f, 3}, {22.5f, 1}, {23.9f, 0}, {24.0f, 0}};
    for (const Case& c : cases) EXPECT_EQ(c.frame, RingFrame(c.timer)) << c.timer;
}

TEST(BillboardRingTest, AfterAResetTheFirstUpdateStartsEveryBillboardOnAFreshCycle) {
    // Even 30 seconds, longer than a whole cycle, must not be taken off the freshly set 24.
    for (float dt : {0.0f, 0.16f, 30.0f}) {
        SeedSceneRandom(7);
        auto ring = std::make_unique<BillboardRing>();
        ring->ResetCycles();
        ring->Update(dt);
        for (const RingBillboard& b : ring->billboards) {
            EXPECT_FLOAT_EQ(24.0f, b.timer);
            EXPECT_GE(b.cyclesLeft, 1);
            EXPECT_LE(b.cyclesLeft, 5);
            EXPECT_EQ(0, b.frame);
        }
    }
}

TEST(BillboardRingTest, ABillboardMovesAfterItsLastCycleWithDrawsInTheirOrder) {
    auto ring = std::make_unique<BillboardRing>();
    ring->ResetCycles();
    // Seeding after the reset makes the first draw inside Update the first of the sequence
    // replayed below.
    SeedSceneRandom(42);
    ring->Update(1.0f);
    // The draws per billboard: angle, cycles, height.
    SeedSceneRandom(42);
    for (const RingBillboard& b : ring->billboards) {
        EXPECT_FLOAT_EQ(SceneRandFraction() * 360.0f, b.angle);
        const int cycles = static_cast<int>(SceneRandFraction() * 5.0f) + 1;
        EXPECT_EQ(cycles > 5 ? 5 : cycles, b.cyclesLeft);
        // The height draw is thrown away but must be taken, or the next billboard's angle would be
        // compared with it.
        SceneRandFraction();
    }
    // A billboard counts its cycles down and stays put until they run out.
    RingBillboard& first = ring->billboards[0];
    // With no cycles left, 0.5 - 0.25 keeps the billboard in place; the next 0.5 passes zero and
    // starts it afresh.
    first.cyclesLeft = 0;
    first.timer = 0.5f;
    const float angle = first.angle;
    ring->Update(0.25f);
    EXPECT_FLOAT_EQ(0.25f, first.timer);
    EXPECT_EQ(angle, first.angle);
    ring->Update(0.5f);
    EXPECT_FLOAT_EQ(24.0f, first.timer);
    EXPECT_GE(first.cyclesLeft, 1);
}

TEST(BillboardRingTest, EveryQuadStandsOnTheCircleWithinItsHeightBand) {
    SeedSceneRandom(1);
    auto ring = std::make_unique<BillboardRing>();
    ring->ScatterPlacement();
    for (int i = 0; i < kRingBillboardCount; ++i) {
        const SceneVertex* q = ring->quads[i];
        const RingBillboard& b = ring->billboards[i];
        EXPECT_GE(b.timer, 0.0f);
        EXPECT_LE(b.timer, 24.0f);
        EXPECT_GE(b.cyclesLeft, 1);
        EXPECT_LE(b.cyclesLeft, 5);
        EXPECT_NEAR(2800.0f, std::hypot(q[2].x, q[2].z), 0.01f); // corner A
        EXPECT_NEAR(100.0f, std::hypot(q[0].x - q[2].x, q[0].z - q[2].z), 0.01f);
        // The lower edge lies 25.5 below the centre, so centres range from -700 to -400.
        EXPECT_GE(q[0].y, -725.5f);
        EXPECT_LE(q[0].y, -425.5f);
        EXPECT_FLOAT_EQ(51.0f, q[1].y - q[0].y);
        EXPECT_FLOAT_EQ(q[0].y, q[2].y);
    }
}

TEST(BillboardRingTest, TheGeneratorsLargestValueStillGivesFiveCycles) {
    // This seed makes the third draw, the first billboard's cycle count, return 32767: a
    // fraction of exactly 1.0, which truncate(r x 5) + 1 would turn into 6.
    SeedSceneRandom(3717145935u);
    auto ring = std::make_unique<BillboardRing>();
    ring->ScatterPlacement();
    EXPECT_EQ(5, ring->billboards[0].cyclesLeft);
}

TEST(BillboardRingTest, TheQuadIsAStripWithInsetTextureCoordinates) {
    SceneVertex q[4];
    WriteRingQuad(0.0f, -500.0f, q);
    // Columns are x, y, z, u, v; at angle 0 the radius lies along x and the width along z.
    const float expected[4][5] = {{2800.0f, -525.5f, 100.0f, 0.99f, 0.99f},
                                  {2800.0f, -474.5f, 100.0f, 0.99f, 0.01f},
                                  {2800.0f, -525.5f, 0.0f, 0.01f, 0.99f},
                                  {2800.0f, -474.5f, 0.0f, 0.01f, 0.01f}};
    for (int v = 0; v < 4; ++v) {
        EXPECT_NEAR(expected[v][0], q[v].x, 1e-3f);
        EXPECT_FLOAT_EQ(expected[v][1], q[v].y);
        EXPECT_NEAR(expected[v][2], q[v].z, 1e-3f);
        EXPECT_FLOAT_EQ(expected[v][3], q[v].u);
        EXPECT_FLOAT_EQ(expected[v][4], q[v].v);
        EXPECT_EQ(0xFFFFFFFFu, q[v].colour);
        EXPECT_FLOAT_EQ(1.0f, q[v].nz);
    }
}

}  // namespace
