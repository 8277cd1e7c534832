#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "scene/tracks/CamTracks.h"

namespace {

constexpr float kLength = 30.0f;

CamKey Key(float x, float y, float z, float speed = 1.0f, float hold = 0.0f)
{
    CamKey key = {};
    key.position = D3DXVECTOR3(x, y, z);
    key.speed = speed;
    key.hold = hold;
    return key;
}

// Tracks on the x axis: each segment a straight line of 30 units, control keys a third of
// the way apart, so the parameter runs evenly with the distance.
class CamTracksMotionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tracks = std::make_unique<CamTracks>();
        tracks->turnRate = kCamTurnRateCamera;
    }

    CamTrack& StraightTrack(int index, int segments, float speed = 1.0f)
    {
        CamTrack& t = tracks->tracks[index];
        t.keyCount = static_cast<uint16_t>(3 * segments + 1);
        for (int k = 0; k < t.keyCount; ++k) t.keys[k] = Key(10.0f * k, 0.0f, 0.0f, speed);
        if (tracks->trackCount <= index) tracks->trackCount = index + 1;
        tracks->ComputeArcLengths(index);
        return t;
    }

    std::unique_ptr<CamTracks> tracks;
};

TEST_F(CamTracksMotionTest, ArcLengthsAndUsability)
{
    CamTrack& t = StraightTrack(0, 3);
    EXPECT_EQ(t.segmentCount, 3);
    for (int s = 0; s < 3; ++s) EXPECT_NEAR(t.segmentLength[s], kLength, 1e-3f);
    EXPECT_EQ(t.usable, 1);

    // Fewer than four keys, or a segment whose keys all coincide: never travelled.
    for (int keys : {0, 1, 2, 3}) {
        SCOPED_TRACE(keys);
        CamTrack& few = tracks->tracks[1];
        few.keyCount = static_cast<uint16_t>(keys);
        for (int k = 0; k < keys; ++k) few.keys[k] = Key(k, 0, 0);
        tracks->ComputeArcLengths(1);
        EXPECT_EQ(few.segmentCount, 0);
        EXPECT_EQ(few.usable, 0);
    }
    CamTrack& flat = StraightTrack(2, 2);
    for (int k = 3; k < 7; ++k) flat.keys[k] = Key(30, 0, 0);
    tracks->ComputeArcLengths(2);
    EXPECT_LT(flat.segmentLength[1], 1e-3f);
    EXPECT_EQ(flat.usable, 0);
}

TEST_F(CamTracksMotionTest, UnusableTrackNeitherHangsNorGivesNaN)
{
    CamTrack& t = tracks->tracks[0];
    t.keyCount = 4;
    for (int k = 0; k < 4; ++k) t.keys[k] = Key(5, 5, 5, 0.0f);
    tracks->trackCount = 1;
    tracks->ComputeArcLengths(0);
    tracks->position = D3DXVECTOR3(1, 2, 3);
    tracks->yaw = 40.0f;
    tracks->pitch = 5.0f;
    tracks->StartTrack(0, 0);
    tracks->Update(1000.0f);
    EXPECT_EQ(tracks->position.x, 1.0f);
    EXPECT_EQ(tracks->yaw, 40.0f);
    EXPECT_EQ(tracks->pitch, 5.0f);
    EXPECT_EQ(tracks->finished, 0);
    EXPECT_EQ(tracks->distance, 0.0f);

    // A track beyond the loaded ones, as when no tracks file was read.
    tracks->StartTrack(7, 0);
    tracks->Update(1.0f);
    EXPECT_FALSE(std::isnan(tracks->yaw));
}

TEST_F(CamTracksMotionTest, StepWithoutTimeOnlyClearsFinished)
{
    StraightTrack(0, 2);
    tracks->StartTrack(0, 0);
    tracks->Update(3.0f);
    const D3DXVECTOR3 before = tracks->position;
    const float yaw = tracks->yaw, distance = tracks->distance;
    tracks->finished = 1;
    tracks->Update(0.0f);
    EXPECT_EQ(tracks->finished, 0);
    EXPECT_EQ(tracks->position.x, before.x);
    EXPECT_EQ(tracks->yaw, yaw);
    EXPECT_EQ(tracks->distance, distance);
}

TEST_F(CamTracksMotionTest, AtDistanceZeroTheTravellerIsOnTheStartKey)
{
    CamTrack& t = StraightTrack(0, 1);
    t.keys[0].hold = 5.0f;
    tracks->StartTrack(0, 0);
    EXPECT_EQ(tracks->holdTimer, 5.0f);
    tracks->Update(1.0f); // holding
    EXPECT_EQ(tracks->distance, 0.0f);
    EXPECT_FLOAT_EQ(tracks->position.x, 0.0f);
    EXPECT_FALSE(std::isnan(tracks->position.x));
    EXPECT_NEAR(tracks->yaw, 0.0f, 1e-4f); // looking along +x
}

TEST_F(CamTracksMotionTest, HoldsUseOnlyTheirPartOfTheStep)
{
    struct Case {
        float hold, dt;
        float distance, holdLeft;
    };
    // Speed 1: the distance moved is the part of the step the hold left over.
    for (const Case& c : {Case{5.0f, 2.0f, 0.0f, 3.0f}, Case{1.5f, 2.0f, 0.5f, 0.0f}, Case{2.0f, 2.0f, 0.0f, 0.0f},
                          Case{-4.0f, 2.0f, 2.0f, 0.0f}}) {
        SCOPED_TRACE(c.hold);
        CamTrack& t = StraightTrack(0, 1);
        t.keys[0].hold = c.hold;
        tracks->StartTrack(0, 0);
        tracks->Update(c.dt);
        EXPECT_NEAR(tracks->distance, c.distance, 1e-5f);
        EXPECT_NEAR(tracks->holdTimer, c.holdLeft, 1e-5f);
        EXPECT_NEAR(tracks->position.x, c.distance, 1e-3f);
    }
}

TEST_F(CamTracksMotionTest, SpeedFollowsTheKeysAndNeverDropsToZero)
{
    CamTrack& t = StraightTrack(0, 1);
    t.keys[0].speed = 0.0f;
    t.keys[3].speed = 0.0f;
    tracks->StartTrack(0, 0);
    tracks->Update(10.0f);
    EXPECT_FLOAT_EQ(tracks->speed, 0.01f);
    EXPECT_NEAR(tracks->distance, 0.1f, 1e-6f);

    // Half way from speed 1 to speed 3 the speed is 2.
    t.keys[0].speed = 1.0f;
    t.keys[3].speed = 3.0f;
    tracks->distance = kLength / 2;
    tracks->Update(1.0f);
    EXPECT_NEAR(tracks->speed, 2.0f, 1e-3f);
    EXPECT_NEAR(tracks->distance, kLength / 2 + 2.0f, 1e-3f);
}

TEST_F(CamTracksMotionTest, DistanceEqualToTheLengthStaysOnTheSegment)
{
    CamTrack& t = StraightTrack(0, 2);
    const float length = t.segmentLength[0];
    tracks->StartTrack(0, 0);
    tracks->distance = length - 1.0f;
    tracks->Update(1.0f);
    EXPECT_EQ(tracks->segment, 0);
    EXPECT_EQ(tracks->distance, length);
    EXPECT_NEAR(tracks->position.x, 30.0f, 1e-3f);

    tracks->Update(0.5f);
    EXPECT_EQ(tracks->segment, 1);
    EXPECT_NEAR(tracks->distance, 0.5f, 1e-4f);
    EXPECT_NEAR(tracks->position.x, 30.5f, 1e-3f);
}

TEST_F(CamTracksMotionTest, PassingTheEndReturnsToTheFirstSegment)
{
    // The loop flag does not change the motion: open and looped tracks both start again.
    for (uint8_t loop : {0, 1}) {
        SCOPED_TRACE(loop);
        CamTrack& t = StraightTrack(0, 2);
        t.loop = loop;
        t.keys[0].hold = 4.0f;
        tracks->StartTrack(0, 1);
        tracks->distance = 29.0f;
        tracks->Update(3.0f);
        EXPECT_EQ(tracks->finished, 1);
        EXPECT_EQ(tracks->segment, 0);
        EXPECT_NEAR(tracks->distance, 2.0f, 1e-3f);
        EXPECT_EQ(tracks->holdTimer, 4.0f);
        tracks->Update(1.0f); // the next step holds
        EXPECT_EQ(tracks->finished, 0);
        EXPECT_NEAR(tracks->distance, 2.0f, 1e-3f);
    }
}

TEST_F(CamTracksMotionTest, HugeStepEndsWithinTheTrack)
{
    StraightTrack(0, 2, 1e30f);
    tracks->StartTrack(0, 0);
    tracks->Update(1e30f);
    EXPECT_TRUE(std::isfinite(tracks->distance));
    EXPECT_LE(tracks->distance, kLength + 1e-3f);
    EXPECT_FALSE(std::isnan(tracks->position.x));
}

TEST_F(CamTracksMotionTest, HeadingTurnsTheShortWayAcross360)
{
    struct Case {
        float fraction; // dt x turnRate
        float yaw;
    };
    // From 350 toward a target at heading 10: the difference is +20, not -340.
    for (const Case& c : {Case{0.25f, 355.0f}, Case{0.75f, 5.0f}, Case{1.0f, 10.0f}, Case{2.0f, 10.0f}}) {
        SCOPED_TRACE(c.fraction);
        CamTrack& t = StraightTrack(0, 1);
        t.keys[0].hasTarget = 1;
        const float radians = 10.0f * 0.017453292f;
        t.keys[0].target = D3DXVECTOR3(1e5f * std::cos(radians), 0.0f, 1e5f * std::sin(radians));
        tracks->StartTrack(0, 0);
        tracks->yaw = 350.0f;
        tracks->pitch = 0.0f;
        tracks->turnRate = c.fraction;
        tracks->Update(1.0f);
        EXPECT_NEAR(tracks->yaw, c.yaw, 0.05f);
        EXPECT_GE(tracks->yaw, 0.0f);
        EXPECT_LT(tracks->yaw, 360.0f);
    }
}

TEST_F(CamTracksMotionTest, OnlyATargetFlagOfOneSteersTheView)
{
    struct Case {
        uint8_t hasTarget, useTargets;
        float yaw;
    };
    // The target lies straight along +z (heading 90); the path runs along +x (heading 0).
    for (const Case& c : {Case{1, 1, 90.0f}, Case{2, 1, 0.0f}, Case{1, 0, 0.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.hasTarget) * 10 + c.useTargets);
        CamTrack& t = StraightTrack(0, 1);
        t.keys[0].hasTarget = c.hasTarget;
        t.keys[0].target = D3DXVECTOR3(0.0f, 0.0f, 50.0f);
        tracks->useTargets = c.useTargets;
        tracks->StartTrack(0, 0);
        EXPECT_NEAR(tracks->yaw, c.yaw, 0.05f);
        tracks->turnRate = kCamTurnRateObjects;
        tracks->Update(1.0f);
        // One unit on, the target is a little behind the traveller's side.
        const float steered = 90.0f + std::atan(1.0f / 50.0f) / 0.017453292f;
        EXPECT_NEAR(tracks->yaw, c.hasTarget == 1 && c.useTargets ? steered : 0.0f, 0.05f);
    }
}

TEST_F(CamTracksMotionTest, TargetOnThePositionKeepsTheAngles)
{
    CamTrack& t = StraightTrack(0, 1);
    t.keys[0].hasTarget = 1;
    t.keys[0].target = t.keys[0].position;
    tracks->yaw = 123.0f;
    tracks->pitch = -7.0f;
    tracks->StartTrack(0, 0);
    EXPECT_EQ(tracks->yaw, 123.0f);
    EXPECT_EQ(tracks->pitch, -7.0f);
    EXPECT_FALSE(std::isnan(tracks->position.x));
}

} // namespace
