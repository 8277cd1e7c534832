#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "LookAngles.h"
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

// A point of the reference curve, in double.
struct Point {
    double x, y, z;
};

Point Minus(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Length(const Point& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

// The cubic Bezier of one segment from key 0 (tau 0) to key 3 (tau 1), finely sampled: the
// walk is checked against this polyline, not against the code's own 150-chord table.
class ReferenceCurve {
public:
    static constexpr int kSamples = 40000;

    explicit ReferenceCurve(const CamKey* keys)
    {
        for (int k = 0; k < 4; ++k) p_[k] = {keys[k].position.x, keys[k].position.y, keys[k].position.z};
        arc_.resize(kSamples + 1, 0.0);
        for (int i = 1; i <= kSamples; ++i)
            arc_[i] = arc_[i - 1] + Length(Minus(At(double(i) / kSamples), At(double(i - 1) / kSamples)));
    }

    Point At(double tau) const
    {
        const double s = 1.0 - tau;
        const double w[4] = {s * s * s, 3 * s * s * tau, 3 * s * tau * tau, tau * tau * tau};
        Point out = {0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            out.x += w[k] * p_[k].x;
            out.y += w[k] * p_[k].y;
            out.z += w[k] * p_[k].z;
        }
        return out;
    }

    double TotalLength() const { return arc_.back(); }

    // The parameter at arc length `distance` from key 0.
    double TauAt(double distance) const
    {
        const auto above = std::upper_bound(arc_.begin(), arc_.end(), distance);
        if (above == arc_.end()) return 1.0;
        const int i = static_cast<int>(above - arc_.begin());
        const double f = (distance - arc_[i - 1]) / (arc_[i] - arc_[i - 1]);
        return (i - 1 + f) / kSamples;
    }

private:
    Point p_[4];
    std::vector<double> arc_;
};

void ExpectTravellerLooksAlong(const CamTracks& tracks, const Point& d, double tolerance)
{
    ExpectLooksAlong(tracks.yaw, tracks.pitch, d.x, d.y, d.z, tolerance);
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

    // One segment whose handles are very unequal (a short one at the start, a long one
    // toward the end) and that rises and turns: the parameter runs far from evenly with
    // the distance.
    CamTrack& CurvedTrack(int index)
    {
        CamTrack& t = tracks->tracks[index];
        t.keyCount = 4;
        t.keys[0] = Key(0.0f, 0.0f, 0.0f);
        t.keys[1] = Key(2.0f, 0.0f, 1.0f);
        t.keys[2] = Key(30.0f, 25.0f, 60.0f);
        t.keys[3] = Key(80.0f, 10.0f, 40.0f);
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

TEST_F(CamTracksMotionTest, CurvedSegmentIsTravelledEvenlyByArcLength)
{
    CamTrack& t = CurvedTrack(0);
    const ReferenceCurve curve(t.keys);
    EXPECT_NEAR(t.segmentLength[0], curve.TotalLength(), 0.01);
    tracks->StartTrack(0, 0);
    // Speed 1 at both ends: after n steps of 0.5 the traveller has come 0.5 n along the curve.
    for (int n = 1; 0.5 * n < curve.TotalLength() - 0.5; ++n) {
        tracks->Update(0.5f);
        SCOPED_TRACE(n);
        ASSERT_EQ(tracks->segment, 0);
        const Point expected = curve.At(curve.TauAt(0.5 * n));
        const Point at = {tracks->position.x, tracks->position.y, tracks->position.z};
        ASSERT_LT(Length(Minus(at, expected)), 0.01);
    }
}

TEST_F(CamTracksMotionTest, FreshStartLooksAtTheFixedStepIntoTheSegment)
{
    CamTrack& t = CurvedTrack(0);
    const ReferenceCurve curve(t.keys);
    tracks->StartTrack(0, 0);
    // B(0.965) is 0.035 of the parameter from key 0: on this curve far off the start's tangent.
    ExpectTravellerLooksAlong(*tracks, Minus(curve.At(0.035), curve.At(0.0)), 0.01);
}

TEST_F(CamTracksMotionTest, WalkLooksAtAPointAThirtyFifthOfAChordAhead)
{
    CamTrack& t = CurvedTrack(0);
    const ReferenceCurve curve(t.keys);
    const double ahead = 0.035 / kCamArcSteps;
    tracks->StartTrack(0, 0);
    tracks->turnRate = 1000.0f; // the angles take the look direction at once
    // Held in place, so the walk stands at exactly this distance.
    for (double distance : {0.0, 20.0, 55.0, 90.0}) {
        SCOPED_TRACE(distance);
        tracks->distance = static_cast<float>(distance);
        tracks->holdTimer = 5.0f;
        tracks->Update(0.01f);
        ASSERT_EQ(tracks->distance, static_cast<float>(distance));
        const double tau = curve.TauAt(distance);
        ExpectTravellerLooksAlong(*tracks, Minus(curve.At(tau + ahead), curve.At(tau)), distance == 0.0 ? 0.01 : 0.05);
    }
}

TEST_F(CamTracksMotionTest, PitchApproachesARisingTrackByTheTurnFraction)
{
    struct Case {
        float dt, turnRate;
    };
    // The fraction dt x turnRate of the remaining difference each step; all of it once the
    // fraction reaches 1, never past it.
    for (const Case& c : {Case{1.0f, 0.125f}, Case{0.5f, 0.5f}, Case{0.16f, 0.125f}, Case{1.0f, 1.0f},
                          Case{2.0f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << ", turn rate " << c.turnRate);
        CamTrack& t = StraightTrack(0, 2, 0.2f);
        for (int k = 0; k < t.keyCount; ++k) t.keys[k].position = D3DXVECTOR3(10.0f * k, 5.0f * k, 0.0f);
        tracks->ComputeArcLengths(0);
        tracks->StartTrack(0, 0);
        const double climb = std::atan2(5.0, 10.0) * 180.0 / 3.14159265358979323846;
        EXPECT_NEAR(tracks->pitch, climb, 1e-3) << "a fresh start takes the pitch at once";
        tracks->pitch = 0.0f;
        tracks->turnRate = c.turnRate;
        const double fraction = std::min(1.0, double(c.dt) * c.turnRate);
        double expected = 0.0;
        for (int step = 0; step < 6; ++step) {
            tracks->Update(c.dt);
            expected += fraction * (climb - expected);
            EXPECT_NEAR(tracks->pitch, expected, 1e-3) << "step " << step;
        }
    }
}

} // namespace
