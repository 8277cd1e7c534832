/*
 * Checks how the shot list is built from tracks and map instances, and how a direction becomes
 * camera angles. The fixture fills its own tracks and map, but BuildShotList writes the list to
 * globals, which also carry the last shot from one build to the next. The order of the list is
 * random, so tests compare sets or repeat over many seeds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "scene/SceneRandom.h"
#include "scene/map/SceneMap.h"
#include "scene/shots/ShotDirector.h"
#include "scene/tracks/CamTracks.h"

namespace {

// A fixture of straight one-segment tracks and instances that may watch them.
class ShotDirectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tracks = std::make_unique<CamTracks>();
        map = std::make_unique<SceneMap>();
        g_ShotCount = 0;
        g_ShotPosition = 0;
        SeedSceneRandom(1);
    }

    void AddTracks(int count)
    {
        for (int i = 0; i < count; ++i) {
            CamTrack& t = tracks->tracks[tracks->trackCount];
            t.keyCount = 4;
            for (int k = 0; k < 4; ++k) t.keys[k].position = D3DXVECTOR3(10.0f * k, 0.0f, static_cast<float>(i));
            tracks->ComputeArcLengths(tracks->trackCount);
            ++tracks->trackCount;
        }
    }

    void AddInstance(int track, int cameraTarget)
    {
        MapInstance& i = map->instances[map->instanceCount++];
        i.track = track;
        i.startSegment = 0;
        i.cameraTarget = cameraTarget;
    }

    std::unique_ptr<CamTracks> tracks;
    std::unique_ptr<SceneMap> map;
};

// Expected are track 0 as a track shot and instance 0 as an object shot. The index of an object
// shot is the instance's, not its track's: instance 0 watches track 1. The pairs go into a set
// because the list is shuffled.
TEST_F(ShotDirectorTest, ListHoldsUsableTracksAndWatchableInstances)
{
    AddTracks(3);
    tracks->tracks[1].objectOnly = 1;
    tracks->tracks[2].keyCount = 2; // no whole segment
    tracks->ComputeArcLengths(2);
    AddInstance(1, 1);  // watches an object-only track: an object shot
    AddInstance(0, 0);  // not a camera target
    AddInstance(2, 1);  // its track is unusable
    AddInstance(-1, 1); // no track at all
    AddInstance(9, 1);  // a track that was never loaded
    BuildShotList(*tracks, *map);
    ASSERT_EQ(g_ShotCount, 2);
    std::set<std::pair<int, int>> shots;
    for (int i = 0; i < g_ShotCount; ++i) shots.insert({g_ShotList[i].index, static_cast<int>(g_ShotList[i].kind)});
    EXPECT_EQ(shots, (std::set<std::pair<int, int>>{{0, 0}, {0, 1}}));
    EXPECT_EQ(g_ShotPosition, 0);
    EXPECT_TRUE(IsObjectShotInstance(*tracks, *map, 0));
    EXPECT_FALSE(IsObjectShotInstance(*tracks, *map, 2));
    EXPECT_FALSE(IsObjectShotInstance(*tracks, *map, 3));
    EXPECT_FALSE(IsObjectShotInstance(*tracks, *map, 4));
    EXPECT_FALSE(IsObjectShotInstance(*tracks, *map, 200));
}

// With one shot the rule against repeating the last one cannot be met, and the build must still
// finish and keep that shot.
TEST_F(ShotDirectorTest, OneShotFollowsItselfAndNoneLeavesTheListEmpty)
{
    BuildShotList(*tracks, *map);
    EXPECT_EQ(g_ShotCount, 0);
    AddTracks(1);
    for (int build = 0; build < 3; ++build) {
        BuildShotList(*tracks, *map);
        ASSERT_EQ(g_ShotCount, 1);
        EXPECT_EQ(g_ShotList[0].index, 0);
    }
}

TEST_F(ShotDirectorTest, NewListNeverStartsWithTheLastShot)
{
    AddTracks(4);
    AddInstance(0, 1);
    for (uint32_t seed = 0; seed < 300; ++seed) {
        SeedSceneRandom(seed);
        BuildShotList(*tracks, *map);
        // A copy, since the next build overwrites the list. The last entry counts as the shot that
        // has just ended.
        const ShotEntry last = g_ShotList[g_ShotCount - 1];
        BuildShotList(*tracks, *map);
        ASSERT_EQ(g_ShotCount, 5);
        // Index and kind are compared together, because track 0 and instance 0 share an index but
        // are different shots.
        EXPECT_FALSE(g_ShotList[0].index == last.index && g_ShotList[0].kind == last.kind) << "seed " << seed;
    }
}

// When the list is full it is object shots that are left out: each track still has its entry.
TEST_F(ShotDirectorTest, ListStopsAtItsCapacity)
{
    AddTracks(kMaxCamTracks);
    for (int i = 0; i < kMaxMapInstances; ++i) AddInstance(i % kMaxCamTracks, 1);
    BuildShotList(*tracks, *map);
    ASSERT_EQ(g_ShotCount, kMaxShots);
    int trackShots = 0;
    for (int i = 0; i < g_ShotCount; ++i) trackShots += g_ShotList[i].kind == ShotKind::Track;
    EXPECT_EQ(trackShots, kMaxCamTracks);
}

// The generator's maximum gives rand() / 32767 x count = count: a swap with the entry past
// the list would bring in a stale one.
TEST_F(ShotDirectorTest, ShuffleStaysInsideTheList)
{
    AddTracks(3);
    int seedsReachingMaximum = 0;
    for (uint32_t seed = 0; seed < 3000; ++seed) {
        SeedSceneRandom(seed);
        // Repeats the shuffle's own use of the generator: the first draw sets the number of swaps,
        // from 25 to 125, and each swap takes two more. If the shuffle drew differently, this
        // search would pick the wrong seeds.
        const int swaps = static_cast<int>(SceneRandFraction() * 100.0f + 25.0f);
        bool maximum = false;
        for (int n = 0; n < 2 * swaps; ++n) maximum |= SceneRand() == kSceneRandMax;
        if (!maximum) continue;
        ++seedsReachingMaximum;

        // Marks the whole array with an entry no build can produce from three tracks, so one
        // swapped in from past the end is seen by its kind and index.
        for (ShotEntry& e : g_ShotList) e = ShotEntry{99, ShotKind::Object};
        g_ShotCount = 0;
        SeedSceneRandom(seed);
        BuildShotList(*tracks, *map);
        std::set<int> seen;
        for (int i = 0; i < g_ShotCount; ++i) {
            EXPECT_EQ(g_ShotList[i].kind, ShotKind::Track) << "seed " << seed;
            seen.insert(g_ShotList[i].index);
        }
        // Three entries that form this set also prove that no shot was lost or doubled by the
        // swaps.
        EXPECT_EQ(seen, (std::set<int>{0, 1, 2})) << "seed " << seed;
    }
    // Without a seed that draws the maximum, the loop would have checked nothing.
    EXPECT_GT(seedsReachingMaximum, 0);
}

TEST_F(ShotDirectorTest, FixedViewIsFiniteAndLooksDown)
{
    SetFixedCameraView();
    EXPECT_TRUE(std::isfinite(g_CameraEye.x) && std::isfinite(g_CameraYaw) && std::isfinite(g_CameraPitch));
    EXPECT_LT(g_CameraPitch, 0.0f);
}

// Yaw covers the full circle from +x toward +z, so (r, 0, -r) gives 315, not -45. The -0 in x must
// still give 90, though dividing z by it would yield minus infinity.
TEST(DirectionAnglesTest, HeadingsByQuadrantAndOnTheAxes)
{
    struct Case {
        D3DXVECTOR3 d;
        float yaw, pitch;
    };
    const float r = std::sqrt(0.5f);
    for (const Case& c : {Case{{1, 0, 0}, 0, 0}, Case{{r, 0, r}, 45, 0}, Case{{-r, 0, r}, 135, 0},
                          Case{{-r, 0, -r}, 225, 0}, Case{{r, 0, -r}, 315, 0}, Case{{0, 0, 1}, 90, 0},
                          Case{{-0.0f, 0, 1}, 90, 0}, Case{{0, 0, -1}, 270, 0}, Case{{r, r, 0}, 0, 45}}) {
        SCOPED_TRACE(c.yaw);
        // Start values that no row expects, so an output left unwritten fails.
        float yaw = -1.0f, pitch = -1.0f;
        DirectionAngles(c.d, &yaw, &pitch);
        EXPECT_NEAR(yaw, c.yaw, 1e-3f);
        EXPECT_NEAR(pitch, c.pitch, 1e-3f);
    }
    float yaw = 33.0f, pitch = 0.0f;
    // Yaw keeps what the caller passed in, while pitch is still written.
    DirectionAngles(D3DXVECTOR3(0, 1, 0), &yaw, &pitch); // straight up: no heading to take
    EXPECT_EQ(yaw, 33.0f);
    EXPECT_NEAR(pitch, 90.0f, 1e-3f);
}

} // namespace
