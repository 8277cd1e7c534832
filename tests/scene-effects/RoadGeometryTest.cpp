// The road ribbons' geometry: pair and triangle counts, the open road's fading tail, a loop
// closing on its first pair, texture u along the sampled length, widths, the outline, roads
// too short to have a segment, and coincident samples or vertical steps that have no heading
// of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "scene/roads/RoadManager.h"

namespace {

constexpr float kWidth = 25.0f;

struct Buffers {
    std::vector<SceneVertex> outline;
    std::vector<SceneVertex> ribbon;
};

class RoadGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = std::make_unique<RoadManager>();
        manager->samplesPerSegment = kRoadSamplesPerSegment;
        manager->roadCount = 1;
    }

    Road& road() { return manager->roads[0]; }

    // A straight open road along +x, one segment per 300 units, handles a third of the way.
    void StraightRoad(int segments, float textureLength = 100.0f) {
        road().pointCount = static_cast<uint16_t>(3 * segments + 1);
        road().closed = 0;
        road().textureLength = textureLength;
        for (int i = 0; i <= 3 * segments; ++i) road().points[i] = RoadPoint{100.0f * i, 5.0f, 0.0f, kWidth};
    }

    // A closed loop of four segments around a 400-unit square, ending where it starts.
    void SquareLoop() {
        const D3DXVECTOR3 corners[4] = {{0, 0, 0}, {400, 0, 0}, {400, 0, 400}, {0, 0, 400}};
        road().pointCount = 13;
        road().closed = 1;
        road().textureLength = 100.0f;
        for (int s = 0; s < 4; ++s) {
            const D3DXVECTOR3 from = corners[s];
            const D3DXVECTOR3 to = corners[(s + 1) % 4];
            const D3DXVECTOR3 step = (to - from) * (1.0f / 3.0f);
            for (int i = 0; i < 3; ++i) {
                const D3DXVECTOR3 p = from + step * static_cast<float>(i);
                road().points[3 * s + i] = RoadPoint{p.x, p.y, p.z, kWidth};
            }
        }
        road().points[12] = road().points[0];
    }

    // Writes road 0 into buffers of the pool's size for its segments; unwritten vertices keep
    // a marker colour.
    Buffers Build() {
        const int segments = WholeSegmentCount(road().pointCount);
        Buffers b;
        SceneVertex untouched;
        untouched = SceneVertex(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0), 0, 0, 0x12345678);
        b.outline.assign(segments * kRoadOutlineVerticesPerSegment + 1, untouched);
        b.ribbon.assign(RibbonBufferVertices(segments) + 1, untouched);
        manager->WriteRoadVertices(0, b.outline.data(), b.ribbon.data());
        return b;
    }

    std::unique_ptr<RoadManager> manager;
};

D3DXVECTOR3 PositionOf(const SceneVertex& v) { return D3DXVECTOR3(v.x, v.y, v.z); }

bool Finite(const SceneVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.u) && std::isfinite(v.v);
}

TEST_F(RoadGeometryTest, EverySegmentCountGivesTwentyFourPairsPerSegmentPlusOneAndFortyEightTriangles) {
    struct Case {
        int pointCount;
        int segments;
    };
    // Point counts not of the form 3k + 1 use only their first 3k + 1 points.
    const Case cases[] = {{4, 1}, {5, 1}, {7, 2}, {8, 2}, {13, 4}, {46, 15}, {82, 27}, {150, 49}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointCount);
        StraightRoad(49);
        road().pointCount = static_cast<uint16_t>(c.pointCount);
        const Buffers b = Build();
        EXPECT_EQ(c.segments, road().segmentCount);
        EXPECT_EQ(24 * c.segments + 1, road().pairCount);
        EXPECT_EQ(RibbonPairCount(c.segments), road().pairCount);
        EXPECT_EQ(48 * c.segments, 2 * road().pairCount - 2);
        // Nothing is written past the pairs.
        EXPECT_EQ(0x12345678u, b.ribbon[2 * road().pairCount].colour);
        EXPECT_EQ(0x12345678u, b.outline[kRoadOutlineVerticesPerSegment * c.segments].colour);
        for (int i = 0; i <= 3 * c.segments; ++i) EXPECT_EQ(road().points[i].x, road().builtPoints[i].x);
    }
}

TEST_F(RoadGeometryTest, AnOpenRoadFadesOverItsLastSegmentAndEndsInAClearPair) {
    StraightRoad(2);
    const Buffers b = Build();
    const int pairs = road().pairCount;
    for (int pair = 0; pair < 24; ++pair) EXPECT_EQ(0xFFFFFFFFu, b.ribbon[2 * pair].colour) << pair;
    uint32_t previousAlpha = 256;
    for (int pair = 24; pair < 48; ++pair) {
        const uint32_t colour = b.ribbon[2 * pair].colour;
        EXPECT_EQ(colour, b.ribbon[2 * pair + 1].colour);
        EXPECT_EQ(0x00FFFFFFu, colour & 0x00FFFFFFu);
        EXPECT_LE(colour >> 24, previousAlpha);
        previousAlpha = colour >> 24;
    }
    EXPECT_EQ(255u, b.ribbon[2 * 24].colour >> 24);
    EXPECT_EQ(10u, b.ribbon[2 * 47].colour >> 24);
    EXPECT_EQ(0x00FFFFFFu, b.ribbon[2 * (pairs - 1)].colour);
    EXPECT_EQ(0x00FFFFFFu, b.ribbon[2 * (pairs - 1) + 1].colour);
}

TEST_F(RoadGeometryTest, ALoopIsOpaqueThroughoutAndEndsExactlyOnItsFirstPair) {
    SquareLoop();
    const Buffers b = Build();
    const int pairs = road().pairCount;
    ASSERT_EQ(4 * 24 + 1, pairs);
    for (int i = 0; i < 2 * pairs; ++i) EXPECT_EQ(0xFFFFFFFFu, b.ribbon[i].colour) << i;
    const SceneVertex& lastA = b.ribbon[2 * (pairs - 1)];
    const SceneVertex& lastB = b.ribbon[2 * (pairs - 1) + 1];
    EXPECT_EQ(PositionOf(b.ribbon[0]), PositionOf(lastA));
    EXPECT_EQ(PositionOf(b.ribbon[1]), PositionOf(lastB));
    // The closing pair's u is the loop's sampled length (1600) over the texture length.
    EXPECT_NEAR(16.0f, lastA.u, 1e-3f);
    EXPECT_EQ(lastA.u, lastB.u);
}

TEST_F(RoadGeometryTest, UFollowsTheSampledLengthAndTheSidesStandSquareToTheRoad) {
    StraightRoad(1, 150.0f);
    road().points[0].width = 10.0f;
    road().points[3].width = 34.0f;
    const Buffers b = Build();
    const int pairs = road().pairCount;
    EXPECT_EQ(0.0f, b.ribbon[0].u);
    EXPECT_NEAR(300.0f / 150.0f, b.ribbon[2 * (pairs - 1)].u, 1e-4f);
    for (int pair = 0; pair < pairs; ++pair) {
        SCOPED_TRACE(pair);
        const SceneVertex& a = b.ribbon[2 * pair];
        const SceneVertex& side = b.ribbon[2 * pair + 1];
        EXPECT_EQ(1.0f, a.v);
        EXPECT_EQ(0.0f, side.v);
        EXPECT_EQ(a.u, side.u);
        if (pair > 0) {
            EXPECT_GT(a.u, b.ribbon[2 * pair - 2].u);
        }
        // Along +x the two sides lie at -z and +z of the centre line, at its height.
        EXPECT_NEAR(a.x, side.x, 1e-3f);
        EXPECT_NEAR(5.0f, a.y, 1e-4f);
        // Pair k - 1 takes the width of sample k; the closing pair that of the last point.
        const float width = pair < pairs - 1 ? 10.0f + 24.0f * (pair + 1) / 24.0f : 34.0f;
        EXPECT_NEAR(-width, a.z, 1e-3f);
        EXPECT_NEAR(width, side.z, 1e-3f);
    }
}

TEST_F(RoadGeometryTest, TheOutlineShowsBothHandleLinesAndFiftyCurveSamples) {
    StraightRoad(2);
    const Buffers b = Build();
    for (int s = 0; s < 2; ++s) {
        const SceneVertex* seg = &b.outline[kRoadOutlineVerticesPerSegment * s];
        const float x0 = 300.0f * s;
        const float handleXs[8] = {x0, x0 + 100, x0, x0, x0, x0 + 300, x0 + 200, x0 + 300};
        const int handleAt[8] = {0, 1, 2, 3, 4, 55, 56, 57};
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(0xFFFFFF00u, seg[handleAt[i]].colour);
            EXPECT_NEAR(handleXs[i], seg[handleAt[i]].x, 1e-3f);
        }
        EXPECT_NEAR(x0, seg[5].x, 1e-3f);
        EXPECT_NEAR(x0 + 300.0f, seg[54].x, 1e-3f);
        for (int k = 5; k < 55; ++k) EXPECT_EQ(0xFFFFFFFFu, seg[k].colour);
    }
}

TEST_F(RoadGeometryTest, RoadsWithoutAWholeSegmentWriteNothingAndHaveNoPairs) {
    for (int pointCount : {0, 1, 2, 3}) {
        SCOPED_TRACE(pointCount);
        StraightRoad(1);
        road().pointCount = static_cast<uint16_t>(pointCount);
        road().pairCount = 97; // from an earlier, longer shape
        road().segmentCount = 5;
        SceneVertex outline = SceneVertex(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0), 0, 0, 0x12345678);
        SceneVertex ribbon = outline;
        manager->WriteRoadVertices(0, &outline, &ribbon);
        EXPECT_EQ(0, road().pairCount);
        EXPECT_EQ(0, road().segmentCount);
        EXPECT_EQ(0x12345678u, outline.colour);
        EXPECT_EQ(0x12345678u, ribbon.colour);
    }
}

TEST_F(RoadGeometryTest, CoincidentSamplesKeepThePreviousHeadingInsteadOfTurningIntoNaN) {
    // A straight segment, then one collapsed to a single point at its end.
    StraightRoad(2);
    for (int i = 4; i <= 6; ++i) road().points[i] = road().points[3];
    const Buffers b = Build();
    const int pairs = road().pairCount;
    for (int i = 0; i < 2 * pairs; ++i) EXPECT_TRUE(Finite(b.ribbon[i])) << i;
    const SceneVertex& lastMoving = b.ribbon[2 * 23];
    for (int pair = 24; pair < pairs; ++pair) {
        SCOPED_TRACE(pair);
        // Standing still at x = 300: the same sides as the last moving step.
        EXPECT_NEAR(lastMoving.z, b.ribbon[2 * pair].z, 1e-3f);
        EXPECT_NEAR(300.0f, b.ribbon[2 * pair].x, 1e-3f);
        EXPECT_NEAR(3.0f, b.ribbon[2 * pair].u, 1e-3f); // no length added while standing
    }

    // A road that is one point throughout never has a heading: the sides stay finite.
    StraightRoad(1);
    for (int i = 1; i <= 3; ++i) road().points[i] = road().points[0];
    const Buffers still = Build();
    for (int i = 0; i < 2 * road().pairCount; ++i) EXPECT_TRUE(Finite(still.ribbon[i])) << i;
}

// A step straight up or down has no heading in the ground plane (atan of 0/0): the sides
// keep the heading of the last step along the ground.
TEST_F(RoadGeometryTest, AVerticalStepKeepsThePreviousHeading) {
    StraightRoad(2);
    for (int i = 4; i <= 6; ++i) road().points[i] = RoadPoint{300.0f, 5.0f + 100.0f * (i - 3), 0.0f, kWidth};
    const Buffers b = Build();
    const int pairs = road().pairCount;
    for (int i = 0; i < 2 * pairs; ++i) EXPECT_TRUE(Finite(b.ribbon[i])) << i;
    for (int pair = 25; pair < pairs; ++pair) {
        SCOPED_TRACE(pair);
        // Heading +x throughout: the sides stand at z = +-width over x = 300.
        EXPECT_NEAR(300.0f, b.ribbon[2 * pair].x, 1e-3f);
        EXPECT_NEAR(kWidth, std::fabs(b.ribbon[2 * pair].z), 1e-3f);
        EXPECT_NEAR(-b.ribbon[2 * pair].z, b.ribbon[2 * pair + 1].z, 1e-3f);
    }
}

TEST_F(RoadGeometryTest, PhasesAdvanceBySpeedForTheRoadsInUseOnly) {
    manager->roadCount = 2;
    for (int r = 0; r < 3; ++r) {
        manager->roads[r].phase = 10.0f * r;
        manager->roads[r].speed = 0.05f + 0.05f * r;
    }
    manager->AdvancePhases(0.0f);
    EXPECT_EQ(0.0f, manager->roads[0].phase);
    EXPECT_EQ(10.0f, manager->roads[1].phase);
    manager->AdvancePhases(2.0f);
    EXPECT_FLOAT_EQ(0.1f, manager->roads[0].phase);
    EXPECT_FLOAT_EQ(10.2f, manager->roads[1].phase);
    EXPECT_EQ(20.0f, manager->roads[2].phase);
}

} // namespace
