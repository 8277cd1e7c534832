// The map's run time without the device: animation wrap, track riding through a CamTracks
// object, the ground rule, camera-target visibility, draw distance from the map position,
// the instance fog formulas, placement, and model indices that name no model.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "render/EmdWriter.h"
#include "scene/map/SceneMap.h"
#include "scene/tracks/CamTracks.h"

namespace {

D3DXMATRIX Identity() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

// A mesh whose box runs from (-1, 0, -1) to (1, 4, 1).
void LoadBoxMesh(Model& model) {
    emd::Mesh mesh;
    // The box is the union of both quads: "low" gives the bottom at y = 0 and "high" the top at y
    // = 4, so bounds taken from one object alone would come out too small.
    mesh.objects = {emd::Quad("low", -1, 0, 1, 1, -1, -1), emd::Quad("high", -1, 1, 1, 4, 1, -1)};
    const std::vector<uint8_t> bytes = emd::Write(mesh);
    ASSERT_TRUE(model.ReadMesh(bytes.data(), bytes.size()));
    model.ComputeBounds();
    model.UpdateScaleMatrix();
}

// Sets the length, the count and the current index, which is enough for the time to run; no
// animated poses are filled in.
void GiveAnimation(Model& model, int length) {
    model.animations.resize(1);
    model.animations[0].length = length;
    model.animationCount = 1;
    model.currentAnimation = 0;
}

// One straight segment along +x from the origin to (300, 0, 0), 10 units per time unit.
void AddStraightTrack(CamTracks& tracks) {
    // The new track goes into the slot just past the counted ones, so trackCount must not rise
    // before the keys are in and the lengths are computed.
    CamTrack& t = tracks.tracks[tracks.trackCount];
    t.keyCount = 4;
    // The keys lie at x = 0, 100, 200 and 300. Even spacing on a straight line makes the distance
    // travelled equal to x, which lets the tests compare the two directly.
    for (int k = 0; k < 4; ++k) {
        t.keys[k] = CamKey();
        t.keys[k].position = D3DXVECTOR3(100.0f * k, 0.0f, 0.0f);
        t.keys[k].hold = 0.0f;
        t.keys[k].hasTarget = 0;
        t.keys[k].speed = 10.0f;
    }
    tracks.ComputeArcLengths(tracks.trackCount);
    ++tracks.trackCount;
}

// A map with one box model and no animation, joined to an empty set of tracks. The fixture owns
// both objects and the map only borrows the tracks. Tests add the instances, tracks and animation
// they need.
class SceneMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        map = std::make_unique<SceneMap>();
        tracks = std::make_unique<CamTracks>();
        // This has to come first, because it sets the model count to 0 and would drop the model
        // added below.
        map->ResetState();
        map->camTracks = tracks.get();
        map->modelCount = 1;
        LoadBoxMesh(map->models[0].model);
        map->models[0].alphaRef = 50;
    }

    // Clears the slot and switches off what a test has not asked for: -1 means no fog of its own,
    // no draw distance and no track. The model index stays at its default, the fixture's only
    // model. The reference is to the map's own entry, so changes made by Update show through it.
    MapInstance& AddInstance() {
        MapInstance& instance = map->instances[map->instanceCount++];
        instance = MapInstance();
        instance.size = 100.0f;
        instance.fogStart = -1.0f;
        instance.drawDistance = -1.0f;
        instance.rotation = Identity();
        instance.track = -1;
        return instance;
    }

    std::unique_ptr<SceneMap> map;
    std::unique_ptr<CamTracks> tracks;
};

} // namespace

TEST_F(SceneMapTest, ResetClearsTheEditorStateAndBuildsTheBillboardQuad) {
    map->showAll = 1;
    map->selectedInstance = 3;
    map->playback = 1;
    map->ResetState();
    EXPECT_EQ(0, map->showAll);
    EXPECT_EQ(0, map->currentModel);
    EXPECT_EQ(-1, map->selectedInstance);
    EXPECT_EQ(0, map->instanceCount);
    EXPECT_EQ(0, map->modelCount);
    EXPECT_EQ(0, map->playback);
    // The columns are x, y, u, v. Two triangles make the quad, and the last two vertices repeat
    // the third and the second. v runs against y: the lower edge, y = -1, has v = 1.
    const float expected[6][4] = {{-1, -1, 0, 1}, {-1, 1, 0, 0}, {1, -1, 1, 1}, {1, 1, 1, 0}, {1, -1, 1, 1}, {-1, 1, 0, 0}};
    for (int i = 0; i < 6; ++i) {
        const SceneVertex& v = map->billboardQuad[i];
        EXPECT_EQ(expected[i][0], v.x);
        EXPECT_EQ(expected[i][1], v.y);
        EXPECT_EQ(0.0f, v.z);
        EXPECT_EQ(expected[i][2], v.u);
        EXPECT_EQ(expected[i][3], v.v);
        EXPECT_EQ(0.0f, v.nx);
        EXPECT_EQ(1.0f, v.nz);
        EXPECT_EQ(0xFFFFFFFFu, v.colour);
    }
}

TEST_F(SceneMapTest, AnimationTimeWrapsByWholeLengthsAndALengthOfZeroDoesNotHang) {
    struct Case {
        int length;
        float start, dt, expected;
    };
    // Time moves 100 per unit of dt, and whole lengths come off only while it is above the length.
    // So 95900 + 100 = 96000 drops to 64000 and then to 32000, where it stays, while 96000 + 1
    // ends at 1. A length of zero or less must skip the wrap, as taking it off would never bring
    // the time down.
    const Case cases[] = {
        {32000, 31900.0f, 1.0f, 32000.0f}, // equal to the length: kept
        {32000, 31901.0f, 1.0f, 1.0f},
        {32000, 14454.0f, 0.5f, 14504.0f},
        {32000, 95900.0f, 1.0f, 32000.0f}, // several lengths at once
        {32000, 96000.0f, 0.01f, 1.0f},
        {0, 500.0f, 1.0f, 600.0f},         // no length to wrap by
        {-40, 500.0f, 1.0f, 600.0f},
    };
    MapInstance& instance = AddInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        GiveAnimation(map->models[0].model, c.length);
        instance.animTime = c.start;
        map->Update(c.dt);
        EXPECT_FLOAT_EQ(c.expected, instance.animTime);
    }
    // Without an animation the time stands still.
    map->models[0].model.animationCount = 0;
    // Only the count was cleared, so the entry with its length is still in the list: the count
    // decides whether time runs.
    instance.animTime = 7.0f;
    map->Update(1.0f);
    EXPECT_EQ(7.0f, instance.animTime);
}

TEST_F(SceneMapTest, GroundInstanceRestsOnTheGroundOnceItsModelWasFitted) {
    MapInstance& ground = AddInstance();
    ground.groundFlag = 1;
    ground.position = D3DXVECTOR3(5.0f, 500.0f, 6.0f);
    ground.tilt = D3DXVECTOR3(10.0f, 5.0f, 10.0f);
    MapInstance& standing = AddInstance();
    standing.position = D3DXVECTOR3(1.0f, 2.0f, 3.0f);
    standing.tilt = D3DXVECTOR3(4.0f, 4.0f, 4.0f);

    // Before any draw the unscaled half height (2) decides.
    map->Update(1.0f);
    // The ground lies at -3 and the model's centre sits half its height above it: -3 + 2 = -1. The
    // height of 500 given to the instance plays no part.
    EXPECT_FLOAT_EQ(-1.0f, ground.position.y);
    EXPECT_FLOAT_EQ(7.5f, ground.tilt.x);
    EXPECT_FLOAT_EQ(5.0f, ground.tilt.y);
    EXPECT_FLOAT_EQ(5.5f, ground.tilt.z);
    EXPECT_EQ(2.0f, standing.position.y);
    // An instance off the ground keeps its position but loses its tilt in the same update.
    EXPECT_EQ(0.0f, standing.tilt.x + standing.tilt.y + standing.tilt.z);

    // The draw fits the model to its size 100: from then on its bottom rests at -3.
    ASSERT_NE(nullptr, map->FitInstanceModel(ground));
    map->Update(1.0f);
    EXPECT_FLOAT_EQ(47.0f, ground.position.y);
    EXPECT_FLOAT_EQ(5.0f, ground.position.x);
}

TEST_F(SceneMapTest, InstancesRideTheirTrackEachWithItsOwnTraveller) {
    AddStraightTrack(*tracks);
    map->playback = 1;
    MapInstance& first = AddInstance();
    first.track = 0;
    MapInstance& second = AddInstance();
    second.track = 0;
    // Both instances share track 0, but the distance travelled is kept in each instance. One step
    // of 1 at speed 10 takes them to 10 and 160; progress kept in the track would mix them up.
    second.distance = 150.0f;
    MapInstance& parked = AddInstance();
    parked.track = -1;

    map->Update(1.0f);
    // The position gets a wider tolerance than the distance: the distance is a plain sum, the
    // position has to be found on the curve.
    EXPECT_NEAR(10.0f, first.trackPosition.x, 0.5f);
    EXPECT_NEAR(10.0f, first.distance, 1e-4f);
    EXPECT_NEAR(160.0f, second.trackPosition.x, 0.5f);
    EXPECT_NEAR(160.0f, second.distance, 1e-4f);
    EXPECT_EQ(0.0f, parked.trackPosition.x);
    EXPECT_NEAR(0.0f, first.yaw, 1e-3f); // along +x
    // The camera gets its own rate and targets back.
    EXPECT_EQ(kCamTurnRateCamera, tracks->turnRate);
    EXPECT_EQ(1, tracks->useTargets);

    // Without playback nothing rides.
    map->playback = 0;
    map->Update(1.0f);
    EXPECT_NEAR(10.0f, first.distance, 1e-4f);
}

TEST_F(SceneMapTest, ObjectShotEndsWhenItsTargetPassesTheEndOfTheTrack) {
    AddStraightTrack(*tracks);
    map->playback = 1;
    MapInstance& target = AddInstance();
    target.track = 0;
    target.cameraTarget = 1;
    target.running = 1;
    MapInstance& plain = AddInstance();
    plain.track = 0;
    plain.running = 1; // not a camera target: the flag is not its business

    // At speed 10 this step covers 200, short of the end at 300. The next adds 150, and 350 is
    // past it, which clears the running flag of a camera target only.
    map->Update(20.0f); // 200 of 300 units
    EXPECT_EQ(1, target.running);
    map->Update(15.0f); // past the end
    EXPECT_EQ(0, target.running);
    EXPECT_EQ(1, plain.running);
}

TEST_F(SceneMapTest, TracksThatCannotBeTravelledAreNotRidden) {
    AddStraightTrack(*tracks);
    tracks->tracks[0].usable = 0;
    map->playback = 1;
    // Track 0 exists but is marked unusable, 1 is the first index past the count, kMaxCamTracks is
    // past the capacity, and -5 is negative without being the usual -1.
    const int badTracks[] = {0, 1, kMaxCamTracks, -5};
    for (int track : badTracks) {
        SCOPED_TRACE(track);
        // Instances from earlier rounds stay in the map, so each update also runs over the bad
        // tracks tried before.
        MapInstance& instance = AddInstance();
        instance.track = track;
        map->Update(1.0f);
        EXPECT_EQ(0.0f, instance.distance);
        EXPECT_FALSE(map->RidesTrack(instance));
    }
}

TEST_F(SceneMapTest, CameraTargetsShowOnlyWhileTheirShotRuns) {
    struct Case {
        int cameraTarget;
        uint8_t running, showAll;
        bool visible;
    };
    // An instance is hidden only if it is a camera target with neither its shot running nor
    // showAll set. The last row shows that the running flag has no effect on an ordinary instance.
    const Case cases[] = {{0, 0, 0, true}, {1, 0, 0, false}, {1, 1, 0, true}, {1, 0, 1, true}, {0, 1, 0, true}};
    MapInstance& instance = AddInstance();
    for (const Case& c : cases) {
        instance.cameraTarget = c.cameraTarget;
        instance.running = c.running;
        map->showAll = c.showAll;
        EXPECT_EQ(c.visible, map->InstanceVisible(instance)) << c.cameraTarget << c.running << c.showAll;
    }
}

TEST_F(SceneMapTest, DrawDistanceIsMeasuredFromTheMapPosition) {
    D3DXMATRIX view = Identity();
    view._43 = 10.0f; // depth = z + 10
    struct Case {
        float z, drawDistance;
        bool drawn;
    };
    // The size of the depth counts, in front and behind alike, and the limit itself is still
    // drawn: z = 90 gives 100 and -110 gives -100, both drawn, while -111 gives -101 and is not.
    // In the first row the track position has depth 10, so measuring from there would wrongly draw
    // it. A distance of -1 sets no limit.
    const Case cases[] = {{490.0f, 100.0f, false}, {90.0f, 100.0f, true}, {-110.0f, 100.0f, true},
                          {-111.0f, 100.0f, false}, {5000.0f, -1.0f, true}};
    MapInstance& instance = AddInstance();
    instance.trackPosition = D3DXVECTOR3(0.0f, 0.0f, 0.0f); // the track carries it close
    for (const Case& c : cases) {
        instance.position = D3DXVECTOR3(3.0f, 4.0f, c.z);
        instance.drawDistance = c.drawDistance;
        EXPECT_EQ(c.drawn, map->WithinDrawDistance(instance, view)) << c.z;
    }
}

TEST_F(SceneMapTest, OwnFogNearFadingAndBeyondItsCeiling) {
    struct Case {
        float fogStart, fogEnd, z;
        bool set;
        float start, end;
        D3DCOLOR colour;
    };
    // Up to fogEnd the instance keeps its own range and the base colour. Beyond it, and below a
    // depth of 150, b = (z - fogEnd) / (150 - fogEnd), the start is fogStart + (20 - (z - fogEnd))
    // * b, and the end is the depth itself. For 10, 50 and z = 100, b = 50 / 100 = 0.5 and the
    // start is 10 - 30 * 0.5 = -5. From 150 on no fog is set, unless fogEnd reaches further: 160
    // still covers 155 but not 165.
    const Case cases[] = {
        {-1.0f, 0.0f, 10.0f, false, 0, 0, 0},
        {0.0f, 0.0f, -5.0f, true, 0.0f, 0.0f, 0xFF094A6F},
        {0.0f, 0.0f, 0.0f, true, 0.0f, 0.0f, 0xFF094A6F},
        {0.0f, 0.0f, 75.0f, true, -27.5f, 75.0f, 0xFF0C699B},   // b = 0.5
        {10.0f, 50.0f, 100.0f, true, -5.0f, 100.0f, 0xFF0C699B}, // b = 0.5
        {0.0f, 0.0f, 149.0f, true, (20.0f - 149.0f) * (149.0f / 150.0f), 149.0f, 0xFF0E87C7},
        {0.0f, 0.0f, 150.0f, false, 0, 0, 0},
        {5.0f, 200.0f, 175.0f, true, 5.0f, 200.0f, 0xFF094A6F},
        {5.0f, 160.0f, 155.0f, true, 5.0f, 160.0f, 0xFF094A6F},
        {5.0f, 160.0f, 165.0f, false, 0, 0, 0},
    };
    // With an identity view the depth is simply z.
    const D3DXMATRIX view = Identity();
    MapInstance& instance = AddInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        instance.fogStart = c.fogStart;
        instance.fogEnd = c.fogEnd;
        instance.position = D3DXVECTOR3(0.0f, 0.0f, c.z);
        const MapFogStates fog = SceneMap::InstanceFog(instance, view);
        EXPECT_EQ(c.set, fog.set);
        // Without fog the other values mean nothing, and the zeros in those rows are only padding.
        if (!c.set) continue;
        EXPECT_NEAR(c.start, fog.start, 1e-4f);
        EXPECT_FLOAT_EQ(c.end, fog.end);
        EXPECT_EQ(c.colour, fog.colour);
    }
}

TEST_F(SceneMapTest, ModelIndicesThatNameNoModelDrawAndUpdateNothing) {
    GiveAnimation(map->models[0].model, 1000);
    // The values are one below the range, the first past the model count, the first past the
    // capacity, and one far outside. The ground flag and the animation are there so that falling
    // back to model 0 would show, by a changed height or time.
    for (int index : {-1, 1, kMaxMapModels, 1 << 30}) {
        SCOPED_TRACE(index);
        MapInstance& instance = AddInstance();
        instance.modelIndex = index;
        instance.groundFlag = 1;
        instance.position.y = 9.0f;
        instance.animTime = 3.0f;
        EXPECT_EQ(nullptr, map->FitInstanceModel(instance));
        map->Update(1.0f);
        EXPECT_EQ(9.0f, instance.position.y);
        EXPECT_EQ(3.0f, instance.animTime);
    }
    // Counts past the capacities are held to them.
    map->instanceCount = kMaxMapInstances + 50;
    map->modelCount = kMaxMapModels + 50;
    map->Update(1.0f);
    // A negative count must act as an empty map, with no instance visited.
    map->instanceCount = -3;
    map->Update(1.0f);
}

TEST_F(SceneMapTest, FitSetsTheRadiusAndPlacementFollowsTheTrackOrTheMap) {
    MapInstance& instance = AddInstance();
    // The scale is 100 / 4 = 25, so the full box measures 50 by 100 by 50. Its diagonal is about
    // 122.47, and the radius is three quarters of that, about 91.86.
    Model* model = map->FitInstanceModel(instance);
    ASSERT_NE(nullptr, model);
    // Size 100 on a 2 x 4 x 2 box: half extents 25, 50, 25.
    EXPECT_NEAR(0.75f * std::sqrt(50.0f * 50.0f + 100.0f * 100.0f + 50.0f * 50.0f), instance.radius, 1e-3f);

    instance.position = D3DXVECTOR3(1.0f, 2.0f, 3.0f);
    instance.rotation = Identity();
    // These four entries make a quarter turn about the y axis, which can be told from both the
    // identity and its own inverse by the signs.
    instance.rotation._11 = 0.0f;
    instance.rotation._13 = -1.0f;
    instance.rotation._31 = 1.0f;
    instance.rotation._33 = 0.0f;
    instance.rotation._41 = 99.0f; // the translation row is not used
    instance.animTime = 123.0f;
    map->PlaceInstanceModel(instance, *model);
    EXPECT_EQ(D3DXVECTOR3(1.0f, 2.0f, 3.0f), model->position);
    EXPECT_FLOAT_EQ(-1.0f, model->rotation._13);
    EXPECT_FLOAT_EQ(1.0f, model->rotation._31);
    EXPECT_EQ(0.0f, model->rotation._41);
    // The alpha reference comes from the map's entry for the model, set by the fixture, and the
    // time from the instance. Both have to be copied at each placement because instances can share
    // one model.
    EXPECT_EQ(50, model->alphaRef);
    EXPECT_EQ(123.0f, model->animTime);

    AddStraightTrack(*tracks);
    // Riding needs playback as well as a usable track. Update is not called here, so the track
    // position is filled in by hand.
    map->playback = 1;
    instance.track = 0;
    instance.trackPosition = D3DXVECTOR3(40.0f, 7.0f, 0.0f);
    instance.trackOffset = D3DXVECTOR3(10.0f, 1.0f, -2.0f);
    map->PlaceInstanceModel(instance, *model);
    // The offset is subtracted from the track position: 40 - 10, 7 - 1 and 0 - (-2).
    EXPECT_EQ(D3DXVECTOR3(30.0f, 6.0f, 2.0f), model->position);
    EXPECT_EQ(5, model->eulerOrder);
    instance.groundFlag = 1; // keeps its own height on the track
    map->PlaceInstanceModel(instance, *model);
    // Only y changes: it comes from the instance's map position, 2, in place of the 6 worked out
    // from the track, while x and z still follow the ride.
    EXPECT_EQ(D3DXVECTOR3(30.0f, 2.0f, 2.0f), model->position);
}
