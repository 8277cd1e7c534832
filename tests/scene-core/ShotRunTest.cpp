// The shot at run time on the scene's own globals: the order of a cut, the camera's
// traveller state swapped around the map's instances, object shots, and the test seam that
// cuts every shot early. The snapshot is a recorder of the state it was drawn in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "LookAngles.h"
#include "scene/SceneFrame.h"
#include "scene/SceneRandom.h"
#include "scene/fader/ScreenFader.h"
#include "scene/map/SceneMap.h"
#include "scene/shots/ShotDirector.h"
#include "scene/shots/ShotRun.h"
#include "scene/tracks/CamTracks.h"

namespace {

struct SnapshotCall {
    int shotPosition;
    int travellerTrack;
    float faderAlpha;
    D3DXVECTOR3 cameraEye;
    uint8_t instanceRunning;
};

class ShotRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CamTracks& t = g_CamTracks;
        t.trackCount = 0;
        t.useTargets = 1;
        t.turnRate = kCamTurnRateCamera;
        t.currentTrack = t.segment = t.finished = 0;
        t.distance = t.holdTimer = t.cameraDistance = t.yaw = t.pitch = 0.0f;
        t.position = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        g_SceneMap.ResetState();
        g_SceneMap.camTracks = &g_CamTracks;
        g_SceneMap.playback = 1;
        g_ScreenFader.rising = 0;
        g_ScreenFader.speed = 30.0f;
        g_ScreenFader.alpha = 0.0f;
        g_ScreenFader.useTexture = 0;
        g_ShotCount = 0;
        g_ShotPosition = 0;
        g_CameraEye = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        g_CameraYaw = g_CameraPitch = 0.0f;
        g_CameraSegment = 0;
        SeedSceneRandom(3);
    }

    // Keys origin + k x step: straight segments of 3 |step|.
    static CamTrack& Track(int index, D3DXVECTOR3 origin, D3DXVECTOR3 step, int segments, float speed,
                           uint8_t objectOnly = 0)
    {
        CamTrack& t = g_CamTracks.tracks[index];
        t.keyCount = static_cast<uint16_t>(3 * segments + 1);
        t.objectOnly = objectOnly;
        for (int k = 0; k < t.keyCount; ++k) {
            CamKey& key = t.keys[k];
            key = CamKey{};
            key.position = D3DXVECTOR3(origin.x + k * step.x, origin.y + k * step.y, origin.z + k * step.z);
            key.speed = speed;
        }
        if (g_CamTracks.trackCount <= index) g_CamTracks.trackCount = index + 1;
        g_CamTracks.ComputeArcLengths(index);
        return t;
    }

    static MapInstance& Instance(int track, int cameraTarget)
    {
        MapInstance& i = g_SceneMap.instances[g_SceneMap.instanceCount++];
        i = MapInstance{};
        i.modelIndex = -1;
        i.track = track;
        i.cameraTarget = cameraTarget;
        return i;
    }

    DrawSnapshot Snapshot()
    {
        return [this] {
            calls.push_back({g_ShotPosition, g_CamTracks.currentTrack, g_ScreenFader.alpha, g_CameraEye,
                             g_SceneMap.instances[0].running});
            return snapshotDrawn;
        };
    }

    // What the Windows frame does around the device: the scene's step, then the shot.
    void Frame(float elapsedMs, float forcedShotUnits = 0.0f)
    {
        const float dt = SceneUnits(elapsedMs);
        AdvanceSceneFrame(dt);
        StepShot(dt, forcedShotUnits, Snapshot());
    }

    std::vector<SnapshotCall> calls;
    bool snapshotDrawn = true;
};

void ExpectEye(const D3DXVECTOR3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(g_CameraEye.x, expected.x, tolerance);
    EXPECT_NEAR(g_CameraEye.y, expected.y, tolerance);
    EXPECT_NEAR(g_CameraEye.z, expected.z, tolerance);
}

// Heading of the test tracks: track 1 runs along +z, the others along +x.
float TrackHeading(int track) { return track == 1 ? 90.0f : 0.0f; }

TEST_F(ShotRunTest, CutDrawsTheEndingShotFadesItOnlyWhenDrawnThenStartsTheNext)
{
    for (bool drawn : {true, false}) {
        SCOPED_TRACE(drawn ? "snapshot drawn" : "snapshot not drawn");
        SetUp();
        calls.clear();
        snapshotDrawn = drawn;
        Track(0, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(10, 0, 0), 1, 1.0f);
        Track(1, D3DXVECTOR3(0, 0, 100), D3DXVECTOR3(0, 0, 10), 1, 1.0f);
        BuildShotList(g_CamTracks, g_SceneMap);
        ASSERT_EQ(g_ShotCount, 2);
        StartCurrentShot();
        Frame(1000.0f);
        const ShotEntry first = g_ShotList[0], second = g_ShotList[1];
        const D3DXVECTOR3 endingEye = g_CameraEye;
        ASSERT_NEAR(g_CamTracks.cameraDistance, 10.0f, 1e-3f);
        g_CameraSegment = 4; // the next shot starts on its first segment whatever this was
        // The fader still in another look than the fade's own: dark blue, untextured.
        g_ScreenFader.red = g_ScreenFader.green = 0;
        g_ScreenFader.blue = 20;

        CutToNextShot(Snapshot());
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].shotPosition, 0) << "drawn while the ending shot is current";
        EXPECT_EQ(calls[0].travellerTrack, first.index);
        EXPECT_EQ(calls[0].cameraEye.x, endingEye.x);
        EXPECT_EQ(calls[0].cameraEye.z, endingEye.z);
        EXPECT_EQ(calls[0].faderAlpha, 0.0f) << "the fade restarts after the snapshot";
        EXPECT_EQ(g_ScreenFader.alpha, drawn ? 255.0f : 0.0f);
        EXPECT_EQ(g_ScreenFader.OverlayColour() & 0xFFFFFFu, drawn ? 0xFFFFFFu : 0x000014u)
            << "a fade shows the snapshot in white; a plain cut leaves the fader alone";
        EXPECT_EQ(g_ScreenFader.useTexture, drawn ? 1 : 0);

        EXPECT_EQ(g_ShotPosition, 1);
        EXPECT_EQ(g_CamTracks.currentTrack, second.index);
        const D3DXVECTOR3 start = g_CamTracks.tracks[second.index].keys[0].position;
        EXPECT_EQ(g_CamTracks.position.z, start.z);
        EXPECT_NEAR(g_CameraYaw, TrackHeading(second.index), 1e-3f);
        EXPECT_EQ(g_CamTracks.cameraDistance, 0.0f);
        EXPECT_EQ(g_CameraSegment, 0);

        // Past the end of the list: a new one from the tracks as they are now, not starting
        // with the shot that just ended.
        Track(2, D3DXVECTOR3(0, 0, -100), D3DXVECTOR3(10, 0, 0), 1, 1.0f);
        g_ScreenFader.alpha = 0.0f;
        CutToNextShot(Snapshot());
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[1].shotPosition, 1);
        EXPECT_EQ(calls[1].travellerTrack, second.index);
        EXPECT_EQ(g_ShotCount, 3);
        EXPECT_EQ(g_ShotPosition, 0);
        EXPECT_NE(g_ShotList[0].index, second.index);
        EXPECT_EQ(g_CamTracks.currentTrack, g_ShotList[0].index);
        EXPECT_NEAR(g_CameraYaw, TrackHeading(g_ShotList[0].index), 1e-3f);
    }
}

TEST_F(ShotRunTest, TrackShotKeepsItsOwnTravellerStateWhileInstancesRideTheSameObject)
{
    Track(0, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(10, 0, 0), 2, 1.0f);
    // A rising track on which an instance rides three times as fast; object-only, so no shot.
    Track(1, D3DXVECTOR3(0, 0, 100), D3DXVECTOR3(0, 5, 10), 3, 3.0f, 1);
    Instance(1, 0);
    BuildShotList(g_CamTracks, g_SceneMap);
    ASSERT_EQ(g_ShotCount, 1);
    StartCurrentShot();
    for (int frame = 1; frame <= 40; ++frame) {
        SCOPED_TRACE(frame);
        Frame(100.0f);
        // One unit a frame along +x, level, whatever segment, distance and angles the
        // instance left in the shared object.
        ExpectEye(D3DXVECTOR3(static_cast<float>(frame), 0.0f, 0.0f));
        EXPECT_NEAR(g_CamTracks.cameraDistance, frame > 30 ? frame - 30 : frame, 1e-3f);
        EXPECT_EQ(g_CameraSegment, frame > 30 ? 1 : 0);
        EXPECT_NEAR(g_CameraYaw, 0.0f, 1e-3f);
        EXPECT_NEAR(g_CameraPitch, 0.0f, 1e-3f);
    }
    const MapInstance& rider = g_SceneMap.instances[0];
    EXPECT_EQ(rider.segment, 0) << "the instance went round its own track meanwhile";
    EXPECT_GT(rider.pitch, 20.0f);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ShotRunTest, EndOfTheTrackCutsAndTheCameraStandsAtTheNextStartInTheSameFrame)
{
    Track(0, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(10, 0, 0), 1, 1.0f);
    Track(1, D3DXVECTOR3(0, 0, 100), D3DXVECTOR3(0, 0, 10), 1, 1.0f);
    BuildShotList(g_CamTracks, g_SceneMap);
    StartCurrentShot();
    Frame(2500.0f);
    EXPECT_TRUE(calls.empty());
    const int next = g_ShotList[1].index;
    Frame(1000.0f); // 35 units on a track of 30
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(g_ShotPosition, 1);
    ExpectEye(g_CamTracks.tracks[next].keys[0].position);
    EXPECT_NEAR(g_CameraYaw, TrackHeading(next), 1e-3f);
    EXPECT_EQ(g_CamTracks.cameraDistance, 0.0f);
    EXPECT_EQ(g_CameraSegment, 0);
}

TEST_F(ShotRunTest, ObjectShotWatchesFromTheSegmentsStartTargetAndCutsWhenTheInstanceStops)
{
    CamTrack& t = Track(0, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(10, 0, 0), 2, 2.0f, 1);
    t.keys[0].hasTarget = 1;
    t.keys[0].target = D3DXVECTOR3(0.0f, 40.0f, -50.0f);
    t.keys[3].hasTarget = 1;
    t.keys[3].target = D3DXVECTOR3(30.0f, 60.0f, 50.0f);
    t.keys[4].target = D3DXVECTOR3(-99.0f, -99.0f, -99.0f); // a control key's, never used
    Instance(0, 1);
    BuildShotList(g_CamTracks, g_SceneMap);
    ASSERT_EQ(g_ShotCount, 1);
    ASSERT_EQ(g_ShotList[0].kind, ShotKind::Object);
    StartCurrentShot();
    const MapInstance& watched = g_SceneMap.instances[0];
    ASSERT_EQ(watched.running, 1);

    bool seen[2] = {false, false};
    D3DXVECTOR3 lastEye;
    int frame = 0;
    while (calls.empty() && frame < 50) {
        ++frame;
        SCOPED_TRACE(frame);
        Frame(100.0f);
        if (!calls.empty()) break;
        ASSERT_EQ(watched.running, 1);
        const D3DXVECTOR3 eye = t.keys[3 * watched.segment].target;
        seen[watched.segment] = true;
        ExpectEye(eye, 0.0f);
        ExpectLooksAlong(g_CameraYaw, g_CameraPitch, watched.trackPosition.x - eye.x, watched.trackPosition.y - eye.y,
                         watched.trackPosition.z - eye.z, 0.01);
        lastEye = g_CameraEye;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
    // Two units a frame on 60 units: the instance passes the end in frame 31, and the cut
    // comes in that frame.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(frame, 31);
    EXPECT_EQ(calls[0].instanceRunning, 0);
    ExpectEye(lastEye, 0.0f); // the camera is not read back from the traveller
    // The one-shot list starts over: the instance runs again from its start segment.
    EXPECT_EQ(watched.running, 1);
    EXPECT_EQ(watched.segment, 0);
    EXPECT_EQ(watched.distance, 0.0f);
}

TEST_F(ShotRunTest, WithoutShotsTheCameraHoldsTheFixedView)
{
    SetFixedCameraView();
    const D3DXVECTOR3 fixedEye = g_CameraEye;
    const float fixedYaw = g_CameraYaw;
    g_CameraEye = D3DXVECTOR3(1.0f, 2.0f, 3.0f);
    g_CameraYaw = 45.0f;
    Track(0, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(10, 0, 0), 1, 1.0f, 1); // object-only: no shot
    BuildShotList(g_CamTracks, g_SceneMap);
    ASSERT_EQ(g_ShotCount, 0);
    StartCurrentShot();
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        ExpectEye(fixedEye, 0.0f);
        EXPECT_EQ(g_CameraYaw, fixedYaw);
        Frame(1000.0f, 0.5f); // not even the seam cuts
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(ShotRunTest, TestSeamCutsEveryShotAfterItsTime)
{
    struct Case {
        const char* value; // nullptr: unset
        bool logOpen;
        float units;
    };
    for (const Case& c : {Case{"250", true, 2.5f}, Case{"250", false, 0.0f}, Case{nullptr, true, 0.0f},
                          Case{"-40", true, 0.0f}, Case{"soon", true, 0.0f}}) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        if (c.value) setenv("VASTREL_TEST_SHOT_MS", c.value, 1);
        else unsetenv("VASTREL_TEST_SHOT_MS");
        EXPECT_EQ(ForcedShotUnits(c.logOpen), c.units);
    }
    unsetenv("VASTREL_TEST_SHOT_MS");

    Track(0, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(100, 0, 0), 1, 1.0f);
    Track(1, D3DXVECTOR3(0, 0, 100), D3DXVECTOR3(0, 0, 100), 1, 1.0f);
    BuildShotList(g_CamTracks, g_SceneMap);
    StartCurrentShot();
    // 5 units: the third frame of 2 units cuts, and the next shot's time starts again.
    std::vector<int> cutFrames;
    for (int frame = 1; frame <= 6; ++frame) {
        const size_t before = calls.size();
        Frame(200.0f, 5.0f);
        if (calls.size() > before) cutFrames.push_back(frame);
    }
    EXPECT_EQ(cutFrames, (std::vector<int>{3, 6}));
}

} // namespace
