// The map editor's operations: instances placed, copied and removed within the capacity,
// selections over empty tables, models removed with their instances, the track choices, the
// pick, and an edit sequence written and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "scene/map/SceneMap.h"
#include "scene/tracks/CamTracks.h"

namespace {

// Drives the map editor through its public operations and checks the tables they leave behind.
// Each test starts from a fixture with three named models, no instances and no tracks, then adds
// what it needs. The operations act on the selected instance or the current model, so the order of
// calls matters: adding or duplicating moves the selection to the new entry, and the next edit
// applies there. Results are read straight from the instance and model tables, or from a second
// map parsed out of the serialized bytes.
void ExpectNear(const D3DXVECTOR3& expected, const D3DXVECTOR3& actual, float tolerance = 1e-3f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

class SceneMapEditorTest : public ::testing::Test {
protected:
    std::unique_ptr<SceneMap> map = std::make_unique<SceneMap>();
    std::unique_ptr<CamTracks> tracks = std::make_unique<CamTracks>();

    void SetUp() override {
        // The fixture owns the tracks and the map gets a plain pointer, so tracks added later in a
        // test are seen by the map without further wiring.
        map->camTracks = tracks.get();
        map->modelCount = 3;
        for (int m = 0; m < 3; ++m) {
            // The number in the name tells the models apart after a deletion has shifted them.
            std::snprintf(map->models[m].meshName, kMapNameLength, "model%d.EMD", m);
            std::strcpy(map->models[m].animName, "none");
        }
    }

    // Tracks of 7 keys (two segments); object-only where flagged.
    void AddTracks(std::initializer_list<bool> objectOnly) {
        for (bool only : objectOnly) {
            // The count goes up before the keys are written, so track i lies at x = 100 * (i + 1):
            // track 1 at 200, track 3 at 400. No track shares its x with another.
            const int index = tracks->trackCount++;
            CamTrack& track = tracks->tracks[index];
            track.keyCount = 7;
            track.objectOnly = only ? 1 : 0;
            for (int k = 0; k < 7; ++k) track.keys[k].position = D3DXVECTOR3(100.0f * tracks->trackCount, 0.0f, 10.0f * k);
            // Runs once the key count and all positions are in, since the lengths are derived from
            // them.
            tracks->ComputeArcLengths(index);
        }
    }

    // Needs a selection: at -1 this would index before the table. It looks the selection up on
    // every call, so it follows an add, a copy or a step to another instance.
    MapInstance& Selected() { return map->instances[map->selectedInstance]; }
};

TEST_F(SceneMapEditorTest, AnAddedInstanceStandsSevenUnitsAlongTheViewAndTheTableStopsAt200) {
    map->currentModel = 2;
    // Heading 90 with pitch 0 looks along +z, so z goes from 3 to 3 + 7 = 10 while x and y stay.
    map->AddInstance(1.0f, 2.0f, 3.0f, 90.0f, 0.0f);
    ASSERT_EQ(1, map->instanceCount);
    EXPECT_EQ(0, map->selectedInstance);
    ExpectNear(D3DXVECTOR3(1.0f, 2.0f, 10.0f), Selected().position);
    EXPECT_FLOAT_EQ(15.0f, Selected().size);
    EXPECT_EQ(2, Selected().modelIndex);
    EXPECT_EQ(-1, Selected().track);
    EXPECT_FLOAT_EQ(-1.0f, Selected().drawDistance);
    EXPECT_EQ(1, Selected().editorFlagB);
    // Pitch 90 looks straight up, so all seven units go into y.
    map->AddInstance(0.0f, 0.0f, 0.0f, 0.0f, 90.0f);
    ExpectNear(D3DXVECTOR3(0.0f, 7.0f, 0.0f), Selected().position);

    while (map->instanceCount < kMaxMapInstances) map->DuplicateSelected();
    // With the table full, both a copy and a new instance are refused, and the selection stays on
    // the last entry instead of moving to one that was not made.
    map->DuplicateSelected();
    map->AddInstance(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(kMaxMapInstances, map->instanceCount);
    EXPECT_EQ(kMaxMapInstances - 1, map->selectedInstance);
}

TEST_F(SceneMapEditorTest, AnInstanceNeedsAModelToUse) {
    // With no models there is no valid index to give an instance, so nothing is added and the
    // selection keeps its empty value of -1.
    map->modelCount = 0;
    map->AddInstance(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(0, map->instanceCount);
    EXPECT_EQ(-1, map->selectedInstance);
}

TEST_F(SceneMapEditorTest, DeletingTheLastInstanceLeavesNoSelectionAndEmptySelectionsDoNothing) {
    map->AddInstance(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    map->AddInstance(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    map->DeleteSelected();
    EXPECT_EQ(0, map->selectedInstance); // the new last
    map->DeleteSelected();
    EXPECT_EQ(0, map->instanceCount);
    EXPECT_EQ(-1, map->selectedInstance);
    // From here each operation meets an empty table. None may step the selection off -1 or use it
    // as an index.
    map->SelectNext();
    map->SelectPrevious();
    map->DeleteSelected();
    map->MoveSelected(1.0f, 1.0f, 1.0f);
    map->ChangeSize(1.0f);
    map->ToggleTrack();
    EXPECT_EQ(-1, map->selectedInstance);
    // Stepping through zero models has nothing to wrap around, so the current model must stay at
    // 0.
    map->modelCount = 0;
    map->NextModel();
    map->PreviousModel();
    map->DeleteModel();
    EXPECT_EQ(0, map->currentModel);
}

TEST_F(SceneMapEditorTest, SelectionsWrapAndChooseTheModel) {
    // The models are used in the order 1, 2, 0 so that an instance's index never equals its
    // model's, and a mix-up of the two shows.
    for (int m : {1, 2, 0}) {
        map->currentModel = m;
        map->AddInstance(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    // The last added, index 2, is selected; the next one wraps to 0, which uses model 1. Going
    // back wraps to 2, which uses model 0.
    map->SelectNext();
    EXPECT_EQ(0, map->selectedInstance);
    EXPECT_EQ(1, map->currentModel);
    map->SelectPrevious();
    EXPECT_EQ(2, map->selectedInstance);
    EXPECT_EQ(0, map->currentModel);
    map->PreviousModel();
    EXPECT_EQ(2, map->currentModel);
    map->NextModel();
    EXPECT_EQ(0, map->currentModel);
}

TEST_F(SceneMapEditorTest, DeletingAModelRemovesItsInstancesAndRenumbersTheRest) {
    for (int m : {0, 1, 1, 2}) {
        map->currentModel = m;
        map->AddInstance(static_cast<float>(m), 0.0f, 0.0f, 0.0f, 0.0f);
    }
    map->currentModel = 1;
    // Instances with models 0, 1, 1, 2 become 0 and 2, and the 2 turns into 1 because its model
    // moved down a slot. The two neighbours with model 1 check that removing one does not skip the
    // next.
    map->DeleteModel();
    EXPECT_EQ(2, map->modelCount);
    EXPECT_STREQ("model2.EMD", map->models[1].meshName);
    EXPECT_STREQ("", map->models[2].meshName); // the freed slot keeps no copy
    ASSERT_EQ(2, map->instanceCount);
    EXPECT_EQ(0, map->instances[0].modelIndex);
    EXPECT_EQ(1, map->instances[1].modelIndex);
    EXPECT_FLOAT_EQ(2.0f + 7.0f, map->instances[1].position.x); // placed 7 in front of x = 2
    EXPECT_EQ(-1, map->selectedInstance);
    map->currentModel = 1;
    // Two models remain and the last is deleted, so index 1 no longer exists and the current model
    // falls back to 0.
    map->DeleteModel();
    EXPECT_EQ(0, map->currentModel); // kept on a model that exists
}

TEST_F(SceneMapEditorTest, SizeRotationAndViewpoint) {
    map->AddInstance(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    // 15 - 20 would be negative; the size stops at 0.05 instead. Adding 9.95 then brings it to 10.
    map->ChangeSize(-20.0f);
    EXPECT_FLOAT_EQ(0.05f, Selected().size);
    map->ChangeSize(9.95f);
    map->RotateSelected(0.0f, 90.0f, 0.0f);
    // Direct3D matrices multiply row vectors, so a quarter turn about y puts -1 in _13 and +1 in
    // _31.
    EXPECT_NEAR(-1.0f, Selected().rotation._13, 1e-6f);
    EXPECT_NEAR(1.0f, Selected().rotation._31, 1e-6f);
    // The pitch starts at 1 so that the expected 0 proves it was written.
    float x = 0, y = 0, z = 0, heading = 0, pitch = 1;
    map->GetViewpoint(&x, &y, &z, &heading, &pitch);
    EXPECT_FLOAT_EQ(7.0f, x);
    // The angle is 33 degrees in radians, which puts the viewpoint about 23.1 units before the
    // instance on z, facing it along heading 90.
    EXPECT_NEAR(-15.0f / std::tan(0.57595867f), z, 1e-4f);
    EXPECT_FLOAT_EQ(90.0f, heading);
    EXPECT_FLOAT_EQ(0.0f, pitch);
    map->MoveSelected(1.0f, 2.0f, 3.0f); // screen y is down
    ExpectNear(D3DXVECTOR3(8.0f, -2.0f, 3.0f), Selected().position);
}

TEST_F(SceneMapEditorTest, TracksAreChosenAmongTheObjectOnlyOnes) {
    map->AddInstance(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    map->ToggleTrack();
    EXPECT_EQ(-1, Selected().track); // no tracks at all
    AddTracks({false, true, false, true});
    map->ToggleTrack();
    // Track 0 is not object-only, so the first choice is 1. The offset runs from the instance to
    // the track's first key: (200 - 7, 0, 0).
    ASSERT_EQ(1, Selected().track);
    ExpectNear(tracks->tracks[1].keys[0].position - Selected().position, Selected().trackOffset);
    map->ChangeTrack(1.0f);
    EXPECT_EQ(3, Selected().track);
    map->ChangeTrack(3.9f); // three whole steps: 1, 3, 1
    EXPECT_EQ(1, Selected().track);
    map->ChangeTrack(-1.0f);
    EXPECT_EQ(3, Selected().track);
    map->ChangeStartSegment(1.0f);
    EXPECT_EQ(1, Selected().startSegment);
    // Segments share their end keys, so segment 1 starts at key 3, here (400, 0, 30). With two
    // segments the next step wraps to 0.
    ExpectNear(tracks->tracks[3].keys[3].position - Selected().position, Selected().trackOffset);
    map->ChangeStartSegment(1.0f);
    EXPECT_EQ(0, Selected().startSegment);
    map->ChangeStartSegment(-1.0f);
    EXPECT_EQ(1, Selected().startSegment);
    map->SnapToTrack();
    // Snapping adds the offset to the position and then clears it, so the instance sits exactly on
    // the key.
    ExpectNear(tracks->tracks[3].keys[3].position, Selected().position);
    ExpectNear(D3DXVECTOR3(0.0f, 0.0f, 0.0f), Selected().trackOffset, 0.0f);
    map->ToggleTrack();
    EXPECT_EQ(-1, Selected().track);
}

// A track index read from a file may name no loaded track, or one that cannot be travelled:
// snapping to it moves nothing.
TEST_F(SceneMapEditorTest, SnappingNeedsATrackThatCanBeTravelled) {
    AddTracks({true, true});
    tracks->tracks[1].usable = 0;
    map->AddInstance(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    // Track 1 is marked unusable, 2 and 9 lie past the two loaded, and -2 is a negative other than
    // the usual -1. The non-zero offset would show up in the position if any of them were
    // followed.
    for (int track : {1, 2, 9, -2}) {
        SCOPED_TRACE(track);
        Selected().track = track;
        Selected().trackOffset = D3DXVECTOR3(1.0f, 2.0f, 3.0f);
        map->SnapToTrack();
        ExpectNear(D3DXVECTOR3(7.0f, 0.0f, 0.0f), Selected().position, 0.0f);
        ExpectNear(D3DXVECTOR3(1.0f, 2.0f, 3.0f), Selected().trackOffset, 0.0f);
    }
}

// A ground instance's run-time y is the ground rule's; the file keeps its own y, which a move
// changes by the move's own dy and nothing else.
TEST_F(SceneMapEditorTest, MovingAGroundInstanceSavesTheFileYPlusTheMovesOwnDy) {
    AddTracks({true});
    map->AddInstance(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    Selected().groundFlag = 1;
    Selected().position.y = 7.0f;
    Selected().fileY = 7.0f;
    // Reads the height as a file reader would get it, from a fresh map. The check inside is an
    // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    const auto savedY = [this] {
        const std::vector<uint8_t> bytes = map->Serialize();
        auto back = std::make_unique<SceneMap>();
        EXPECT_EQ(0, back->ParseFile(bytes.data(), bytes.size()));
        return back->instances[0].position.y;
    };
    struct Step {
        const char* move;
        void (*apply)(SceneMap&);
        float savedY;
    };
    // The steps build on each other: 7 stays 7, then 7 + 2 = 9, then 9 + 3 = 12.
    const Step steps[] = {
        {"x and z only", [](SceneMap& m) { m.MoveSelected(5.0f, 0.0f, -2.0f); }, 7.0f},
        {"up by 2 (screen y is down)", [](SceneMap& m) { m.MoveSelected(0.0f, -2.0f, 0.0f); }, 9.0f},
        {"snap by the offset's y of 3",
         [](SceneMap& m) {
             // Track and offset are set directly, because choosing the track through the editor
             // would compute the offset anew.
             m.instances[m.selectedInstance].track = 0;
             m.instances[m.selectedInstance].trackOffset = D3DXVECTOR3(1.0f, 3.0f, 0.0f);
             m.SnapToTrack();
         },
         12.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.move);
        // Reset before each step so that a save taken from the run-time height would give a value
        // near 42 and fail.
        Selected().position.y = 42.0f; // where the ground rule holds it at run time
        step.apply(*map);
        EXPECT_FLOAT_EQ(step.savedY, savedY());
    }
}

TEST_F(SceneMapEditorTest, ThePickTakesTheLastInstanceWhoseRadiusHoldsTheCursor) {
    for (int i = 0; i < 3; ++i) {
        map->AddInstance(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        // Overrides the seven units of placement, so all three instances coincide one unit along
        // z.
        Selected().position = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
        Selected().radius = 1.0f;
        Selected().modelIndex = i;
    }
    map->instances[2].position.z = -1.0f; // behind the eye
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // Instances 0 and 1 both hold the cursor and the later one wins; 2 would win over both if it
    // were not skipped for lying behind the eye.
    EXPECT_EQ(1, map->PickInstanceIndex(identity, 100.0f, 100.0f, 100.0f, 100.0f));
    // Moved 101 sideways, the cursor is just outside both radii, and no hit gives -1.
    EXPECT_EQ(-1, map->PickInstanceIndex(identity, 100.0f, 100.0f, 201.0f, 100.0f));
}

TEST_F(SceneMapEditorTest, AnEditedMapComesBackFromItsFile) {
    map->currentModel = 1;
    map->AddInstance(10.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    map->RotateSelected(10.0f, 20.0f, 30.0f);
    // The copy becomes the selection, so the move and the two toggles below change instance 1 and
    // leave instance 0 alone.
    map->DuplicateSelected();
    map->MoveSelected(0.0f, -4.0f, 2.0f);
    map->ToggleCameraTarget();
    map->ToggleFlagA();
    map->SelectPrevious();
    map->ChangeSize(5.0f);
    // Added and removed again, so the file must hold two instances and no trace of the third.
    map->AddInstance(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    map->DeleteSelected();
    const std::vector<uint8_t> bytes = map->Serialize();
    auto back = std::make_unique<SceneMap>();
    back->camTracks = tracks.get();
    ASSERT_EQ(0, back->ParseFile(bytes.data(), bytes.size()));
    ASSERT_EQ(2, back->instanceCount);
    for (int i = 0; i < 2; ++i) {
        const MapInstance& edited = map->instances[i];
        const MapInstance& read = back->instances[i];
        // Zero tolerance and exact matrix equality: position and rotation must survive the file
        // without rounding.
        ExpectNear(edited.position, read.position, 0.0f);
        EXPECT_FLOAT_EQ(edited.size, read.size);
        EXPECT_TRUE(edited.rotation == read.rotation);
        EXPECT_EQ(edited.cameraTarget, read.cameraTarget);
        EXPECT_EQ(edited.editorFlagA, read.editorFlagA);
        EXPECT_EQ(1, read.modelIndex);
    }
}

}  // namespace
