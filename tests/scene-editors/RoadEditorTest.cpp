// The road editor's rules: key commands, point motion with the handle rules, the pick, the
// capacities, and an edit sequence written and read back in both file forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "render/RenderMath.h"
#include "scene/roads/RoadManager.h"
#include "scene/shots/ShotDirector.h"

namespace {

// Drives RoadManager the way the editor does: key events through OnKeys, mouse motion through
// ApplyMouseMotion, with the global camera eye as the place where points are put. Commands act on
// selectedRoad and its selectedPoint and work only while editMode is set. Points run in threes, an
// on-curve point at every index divisible by 3 and two handles between neighbours. On a closed
// road the last point repeats the first, and each edit has to keep both together.
constexpr uint32_t kY = 0x15, kU = 0x16, kI = 0x17, kO = 0x18, kP = 0x19, kT = 0x14;
constexpr uint32_t kF = 0x21, kG = 0x22, kH = 0x23, kJ = 0x24, kB = 0x30;
constexpr uint32_t kZ = 0x2C, kX = 0x2D, kC = 0x2E, kV = 0x2F, kM = 0x32;

// The width is left out, so position comparisons say nothing about it; tests that care compare it
// separately.
D3DXVECTOR3 At(const RoadPoint& p) { return D3DXVECTOR3(p.x, p.y, p.z); }

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    const D3DXVECTOR3 d = a - b;
    return VectorLength(&d);
}

// Compares axis by axis; a tolerance of 0.0f is used where a point must be untouched or an exact
// copy.
void ExpectNear(const D3DXVECTOR3& expected, const D3DXVECTOR3& actual, float tolerance = 1e-3f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Cross product length / |a||b|: 0 when the two directions are parallel.
float Sine(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    // Opposite directions also give 0, so a caller that needs the two sides told apart must check
    // the sign of the dot product too. Neither vector may have zero length, because both lengths
    // are divisors.
    D3DXVECTOR3 c;
    VectorCross(&c, &a, &b);
    return VectorLength(&c) / (VectorLength(&a) * VectorLength(&b));
}

// Builds a fresh manager and an all-released key table for each test. Tests that loop over cases
// replace the manager themselves and must set editMode again, since SetUp runs just once per test.
class RoadEditorTest : public ::testing::Test {
protected:
    std::unique_ptr<RoadManager> manager = std::make_unique<RoadManager>();
    uint8_t keys[256] = {};

    // The camera eye is a global that outlives a test, so it is put back to the origin here;
    // otherwise a test would start from the position left by the one before.
    void SetUp() override {
        manager->editMode = 1;
        g_CameraEye = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    }

    // A road of count points along x, 10 apart, with a little wave in z so handles have
    // distinct directions; a loop's last point sits on its first.
    Road& AddRoad(int count, bool closed = false) {
        // Writes straight into the next record without a capacity check, so callers must keep
        // roadCount below kMaxRoads.
        Road& road = manager->roads[manager->roadCount];
        // The increment comes after the value is used: the new road's index is selected and the
        // count then covers it.
        manager->selectedRoad = manager->roadCount++;
        road.pointCount = static_cast<uint16_t>(count);
        road.closed = closed ? 1 : 0;
        road.textureLength = 50.0f;
        road.selectedPoint = -1;
        for (int i = 0; i < count; ++i)
            road.points[i] = RoadPoint{10.0f * i, 1.0f, (i % 2) ? 3.0f : -2.0f, 5.0f + i};
        // The closing point repeats point 0 in width as well as in position.
        if (closed) road.points[count - 1] = RoadPoint{0.0f, 1.0f, -2.0f, 5.0f};
        // Four points make one segment and seven make two; the division drops any points that do
        // not complete one.
        road.segmentCount = (count - 1) / 3;
        return road;
    }

    void Press(uint32_t key) {
        // 0x80 marks the key as going down, the same value the tests store in the table for a held
        // key. That table is passed along unchanged, so keys held by a test stay held during the
        // press.
        EditorKeyEvent event{key, 0x80, 0, 0, 0};
        manager->OnKeys(keys, &event, 1);
    }

    Road& Selected() { return manager->roads[manager->selectedRoad]; }
};

TEST_F(RoadEditorTest, MovingTheFirstPointOfALoopCarriesTheClosingPointAndBothHandles) {
    Road& road = AddRoad(7, true);
    const std::vector<RoadPoint> before(road.points, road.points + 7);
    road.selectedPoint = 0;
    // Cleared so that the count checked at the end comes from this move alone.
    manager->rebuildCount = 0;
    manager->MoveSelectedPoint(1.0f, 2.0f, -3.0f);
    const D3DXVECTOR3 delta(1.0f, 2.0f, -3.0f);
    // Points 0 and 6 are one place on the loop, with handles 1 and 5 on either side. All four must
    // shift together, while the points around the far joint stay.
    for (int i : {0, 1, 5, 6}) ExpectNear(At(before[i]) + delta, At(road.points[i]));
    for (int i : {2, 3, 4}) ExpectNear(At(before[i]), At(road.points[i]));
    EXPECT_EQ(2, manager->rebuildCount);
}

TEST_F(RoadEditorTest, MovingAHandleTurnsItsPartnerOntoTheLineAndKeepsItsLength) {
    // moved handle, its joint, its partner; on a loop 5 and 1 pair across point 0.
    struct Case { int moved, joint, partner; bool closed; } cases[] = {
        {2, 3, 4, false}, {4, 3, 2, false}, {5, 6, 1, true}, {1, 0, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        manager = std::make_unique<RoadManager>();
        manager->editMode = 1;
        Road& road = AddRoad(7, c.closed);
        const D3DXVECTOR3 jointAt = At(road.points[c.joint]);
        // The distance the partner must keep. In the first case it runs from (30, 1, 3) to (40, 1,
        // -2), about 11.18. For the joint at index 6 it is measured from point 0, which lies in
        // the same place.
        const float partnerLength = Distance(At(road.points[c.partner]), c.closed && c.joint == 6 ? At(road.points[0]) : jointAt);
        road.selectedPoint = c.moved;
        // In the first case handle 2 goes from (20, 1, -2) to (20, 5, -0.5), so seen from the
        // joint it points along (-10, 4, -3.5) and the partner must point along (10, -4, 3.5).
        manager->MoveSelectedPoint(0.0f, 4.0f, 1.5f);
        const D3DXVECTOR3 joint = c.closed && c.joint == 6 ? At(road.points[0]) : At(road.points[c.joint]);
        ExpectNear(jointAt, At(road.points[c.joint]));
        const D3DXVECTOR3 toMoved = At(road.points[c.moved]) - joint;
        const D3DXVECTOR3 toPartner = At(road.points[c.partner]) - joint;
        EXPECT_NEAR(0.0f, Sine(toMoved, toPartner), 1e-4f);
        EXPECT_LT(VectorDot(&toMoved, &toPartner), 0.0f); // on the far side of the joint
        EXPECT_NEAR(partnerLength, VectorLength(&toPartner), 1e-3f);
    }
}

TEST_F(RoadEditorTest, AHandleMovedOntoItsJointLeavesThePartnerWhereItWas) {
    Road& road = AddRoad(7);
    // Copied by value, since a reference would follow a change to the point and hide it.
    const RoadPoint partner = road.points[4];
    road.selectedPoint = 2;
    // This step puts the handle exactly on its joint. The direction between them is then zero, and
    // normalising it would give NaN coordinates to the partner.
    const D3DXVECTOR3 onJoint = At(road.points[3]) - At(road.points[2]);
    manager->MoveSelectedPoint(onJoint.x, onJoint.y, onJoint.z);
    ExpectNear(At(partner), At(road.points[4]), 0.0f);
    EXPECT_FALSE(std::isnan(road.points[4].x));
}

TEST_F(RoadEditorTest, DeletingPointsKeepsRoadsWholeAndSelectionsInRange) {
    // An accepted delete takes three points away, so 7 becomes 4 and 10 becomes 7. Refused cases
    // must leave both the count and the selection alone.
    struct Case { int count; bool closed; int selected; int countAfter; int selectedAfter; } cases[] = {
        {4, false, 0, 1, 0},    // an open four-point road leaves one point
        {4, false, 3, 1, 0},    // the last point takes the last segment; the selection clamps
        {7, false, 3, 4, 3},    // a middle point goes with its two handles
        {7, true, 0, 7, 0},     // a loop never goes below seven points
        {10, true, 0, 7, 0},    // the first segment of a loop goes and the loop closes again
        {3, false, 0, 3, 0},    // no three points to remove: refused
        {2, false, 0, 2, 0},
        {7, false, 2, 7, 2},    // a handle is not deleted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << (c.closed ? " closed, " : " open, ") << c.selected);
        manager = std::make_unique<RoadManager>();
        manager->editMode = 1;
        Road& road = AddRoad(c.count, c.closed);
        road.selectedPoint = c.selected;
        Press(kY);
        EXPECT_EQ(c.countAfter, road.pointCount);
        EXPECT_EQ(c.selectedAfter, road.selectedPoint);
        // Deleting point 0 leaves the closing point on the old start, so it must be moved exactly
        // onto the new first point.
        if (c.closed) ExpectNear(At(road.points[0]), At(road.points[road.pointCount - 1]), 0.0f);
    }
}

TEST_F(RoadEditorTest, InsertingAtTheEndOfAOnePointRoadAimsTheNewHandlesAtTheFirstPoint) {
    Road& road = AddRoad(1);
    road.selectedPoint = 0;
    g_CameraEye = D3DXVECTOR3(0.0f, 1.0f, 48.0f); // 50 from the first point, along +z
    Press(kP);
    ASSERT_EQ(4, road.pointCount);
    EXPECT_EQ(3, road.selectedPoint);
    ExpectNear(g_CameraEye, At(road.points[3]));
    // The new point starts with a width of 10 and does not take over the 5 of the point it was
    // added after.
    EXPECT_FLOAT_EQ(10.0f, road.points[3].width);
    // The handle before the new end lies 7 back toward the first point, at z 48 - 7 = 41.
    ExpectNear(D3DXVECTOR3(0.0f, 1.0f, 41.0f), At(road.points[2]));
    ExpectNear(g_CameraEye, At(road.points[1]));
}

TEST_F(RoadEditorTest, InsertingAtTheEndContinuesTheOldEndsDirection) {
    Road& road = AddRoad(4);
    // Points 2 and 3 are levelled out because AddRoad's wave in z would slant the incoming
    // direction; now it is exactly +x, which gives 30 + 7 = 37 for the first new handle.
    road.points[2] = RoadPoint{20.0f, 1.0f, 0.0f, 1.0f};
    road.points[3] = RoadPoint{30.0f, 1.0f, 0.0f, 1.0f};
    road.selectedPoint = 3;
    g_CameraEye = D3DXVECTOR3(30.0f, 1.0f, 40.0f);
    Press(kP);
    ASSERT_EQ(7, road.pointCount);
    EXPECT_EQ(6, road.selectedPoint);
    ExpectNear(D3DXVECTOR3(37.0f, 1.0f, 0.0f), At(road.points[4]));  // along the incoming handle
    ExpectNear(D3DXVECTOR3(30.0f, 1.0f, 33.0f), At(road.points[5])); // 7 back toward the old end
    ExpectNear(g_CameraEye, At(road.points[6]));
}

TEST_F(RoadEditorTest, InsertingInTheMiddleLaysTheNewHandlesAlongTheNeighbours) {
    Road& road = AddRoad(4);
    // Both ends are put at y 1 and z 0, so the line between the neighbours is exactly +x and the
    // handles around the camera's x of 15 are expected at 15 - 7 = 8 and 15 + 7 = 22.
    road.points[3] = RoadPoint{30.0f, 1.0f, 0.0f, 2.0f};
    road.points[0] = RoadPoint{0.0f, 1.0f, 0.0f, 2.0f};
    road.selectedPoint = 0;
    g_CameraEye = D3DXVECTOR3(15.0f, 5.0f, 5.0f);
    Press(kP);
    ASSERT_EQ(7, road.pointCount);
    EXPECT_EQ(3, road.selectedPoint);
    ExpectNear(D3DXVECTOR3(8.0f, 5.0f, 5.0f), At(road.points[2]));
    ExpectNear(g_CameraEye, At(road.points[3]));
    ExpectNear(D3DXVECTOR3(22.0f, 5.0f, 5.0f), At(road.points[4]));
    // The old end point moved up from index 3 to 6 to make room and must not have changed place.
    ExpectNear(D3DXVECTOR3(30.0f, 1.0f, 0.0f), At(road.points[6]));
}

TEST_F(RoadEditorTest, InsertsThatWouldNormaliseNothingOrPassTheCapacityChangeNothing) {
    struct Case { int count; int selected; D3DXVECTOR3 eye; } cases[] = {
        {1, 0, D3DXVECTOR3(0.0f, 1.0f, -2.0f)},    // the camera on the only point
        {4, 3, D3DXVECTOR3(30.0f, 1.0f, 3.0f)},    // the camera on the end point
        {148, 0, D3DXVECTOR3(5.0f, 5.0f, 5.0f)},   // 151 points would not fit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        manager = std::make_unique<RoadManager>();
        manager->editMode = 1;
        Road& road = AddRoad(c.count);
        road.selectedPoint = c.selected;
        // Copies the whole array, not only the points in use, so a refused insert that had already
        // written beyond pointCount would be caught.
        const std::vector<RoadPoint> before(road.points, road.points + kMaxRoadPoints);
        g_CameraEye = c.eye;
        Press(kP);
        EXPECT_EQ(c.count, road.pointCount);
        EXPECT_EQ(c.selected, road.selectedPoint);
        for (int i = 0; i < kMaxRoadPoints; ++i) ExpectNear(At(before[i]), At(road.points[i]), 0.0f);
    }
}

TEST_F(RoadEditorTest, MovingToTheCameraCarriesTheHandlesOfAnOnCurvePoint) {
    Road& road = AddRoad(7, true);
    const std::vector<RoadPoint> before(road.points, road.points + 7);
    road.selectedPoint = 0;
    g_CameraEye = D3DXVECTOR3(-4.0f, 9.0f, 2.0f);
    Press(kU);
    // From (0, 1, -2) to the camera the shift is (-4, 8, 4). The handles must move by this much
    // and not jump to the camera themselves.
    const D3DXVECTOR3 delta = g_CameraEye - At(before[0]);
    ExpectNear(g_CameraEye, At(road.points[0]));
    ExpectNear(g_CameraEye, At(road.points[6]));
    ExpectNear(At(before[1]) + delta, At(road.points[1]));
    ExpectNear(At(before[5]) + delta, At(road.points[5]));
}

TEST_F(RoadEditorTest, PointSelectionWrapsAndDoesNothingOnAnEmptyRoad) {
    Road& road = AddRoad(4);
    road.selectedPoint = 3;
    // The road is open, so its last point is selectable and stepping on from 3 wraps to 0.
    Press(kO);
    EXPECT_EQ(0, road.selectedPoint);
    Press(kI);
    EXPECT_EQ(3, road.selectedPoint);
    // With no points there is no index to wrap to, so both keys must leave the selection at -1.
    road.pointCount = 0;
    road.selectedPoint = -1;
    Press(kO);
    Press(kI);
    EXPECT_EQ(-1, road.selectedPoint);
}

TEST_F(RoadEditorTest, TheLoopClosesOntoTheFirstPointOnlyWithMoreThanFourPoints) {
    Road& shortRoad = AddRoad(4);
    Press(kT);
    EXPECT_EQ(0, shortRoad.closed);
    Road& road = AddRoad(7);
    // Measured before closing, while point 6 is still at (60, 1, -2): about 11.18. Handle 5 must
    // end up this far from point 0.
    const float handleLength = Distance(At(road.points[5]), At(road.points[6]));
    Press(kT);
    EXPECT_EQ(1, road.closed);
    ExpectNear(At(road.points[0]), At(road.points[6]), 0.0f);
    EXPECT_NEAR(handleLength, Distance(At(road.points[5]), At(road.points[0])), 1e-3f);
    // The closing handle must lie on one line with the outgoing handle at point 1, so the road
    // runs through the joint without a kink.
    EXPECT_NEAR(0.0f, Sine(At(road.points[5]) - At(road.points[0]), At(road.points[1]) - At(road.points[0])), 1e-4f);
    Press(kT);
    EXPECT_EQ(0, road.closed);
}

TEST_F(RoadEditorTest, NewRoadsStopAtTwentyFive) {
    g_CameraEye = D3DXVECTOR3(1.0f, 2.0f, 3.0f);
    // The two extra presses come after the table is full and must neither add a road nor move the
    // selection.
    for (int i = 0; i < kMaxRoads + 2; ++i) Press(kG);
    EXPECT_EQ(kMaxRoads, manager->roadCount);
    EXPECT_EQ(kMaxRoads - 1, manager->selectedRoad);
    const Road& road = manager->roads[kMaxRoads - 1];
    EXPECT_EQ(1, road.pointCount);
    EXPECT_EQ(0, road.selectedPoint);
    EXPECT_FLOAT_EQ(120.0f, road.textureLength);
    EXPECT_STREQ("none", road.texture.name);
    ExpectNear(g_CameraEye, At(road.points[0]), 0.0f);
}

TEST_F(RoadEditorTest, SplittingMakesTwoRoadsAndIsRefusedWhenTheTableIsFull) {
    // The point at the cut belongs to both halves: points 0 to 3 stay, 3 to 9 go to the new road,
    // so 10 points become 4 + 7.
    Road& road = AddRoad(10);
    road.selectedPoint = 3;
    Press(kB);
    ASSERT_EQ(2, manager->roadCount);
    EXPECT_EQ(0, manager->selectedRoad);
    EXPECT_EQ(4, road.pointCount);
    const Road& split = manager->roads[1];
    EXPECT_EQ(7, split.pointCount);
    EXPECT_EQ(-1, split.selectedPoint);
    ExpectNear(At(road.points[3]), At(split.points[0]), 0.0f);
    // This is the old point 9, which shows that the new road runs to the end of the original.
    ExpectNear(D3DXVECTOR3(90.0f, 1.0f, 3.0f), At(split.points[6]), 0.0f);

    while (manager->roadCount < kMaxRoads) AddRoad(4);
    manager->selectedRoad = 0;
    Press(kB);
    EXPECT_EQ(kMaxRoads, manager->roadCount);
    EXPECT_EQ(4, manager->roads[0].pointCount);
}

TEST_F(RoadEditorTest, DeletingARoadHandsItsBuffersToTheFreedRecord) {
    for (int r = 0; r < 3; ++r) {
        Road& road = AddRoad(4);
        // Ribbon buffers get ids 10 to 12 and outline buffers 20 to 22, so each handle can be
        // traced after the records shift.
        road.ribbonBuffer = ResourceHandle(10 + r);
        road.outlineBuffer = ResourceHandle(20 + r);
    }
    manager->selectedRoad = 1;
    Press(kF);
    ASSERT_EQ(2, manager->roadCount);
    EXPECT_EQ(1, manager->selectedRoad);
    // Road 2 moved down into record 1 and brought its own buffer along.
    EXPECT_EQ(12, manager->roads[1].ribbonBuffer.id);
    EXPECT_EQ(11, manager->roads[2].ribbonBuffer.id); // the deleted road's, not a copy of 12
    EXPECT_EQ(21, manager->roads[2].outlineBuffer.id);
    // A new road in the freed record builds into its own buffers.
    Press(kG);
    // If the two records shared an id, building one road would overwrite the ribbon of the other.
    EXPECT_NE(manager->roads[1].ribbonBuffer.id, manager->roads[2].ribbonBuffer.id);
    manager->selectedRoad = 0;
    // Three roads exist by now, so two deletes succeed and the third is refused.
    for (int i = 0; i < 3; ++i) Press(kF);
    EXPECT_EQ(1, manager->roadCount); // the last road stays
    EXPECT_EQ(0, manager->selectedRoad);
}

TEST_F(RoadEditorTest, RoadSelectionWraps) {
    AddRoad(4);
    AddRoad(4);
    // With only two roads a step either way lands on the other one, so this checks that the ends
    // wrap and not which key goes forward.
    Press(kJ);
    EXPECT_EQ(0, manager->selectedRoad);
    Press(kH);
    EXPECT_EQ(1, manager->selectedRoad);
}

TEST_F(RoadEditorTest, HeldKeysChooseTheAxisAndTheModifiers) {
    struct Case { std::vector<uint32_t> held; int axis; uint8_t x, y, z, width, length; } cases[] = {
        {{}, 0, 0, 0, 0, 0, 0},
        {{kZ}, 1, 1, 0, 0, 0, 0},
        {{kX}, 2, 0, 1, 0, 0, 0},
        {{kZ, kC}, 3, 1, 0, 1, 0, 0}, // a later axis key wins
        {{kV, kM}, 0, 0, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        // The table outlives each case, so keys held in the last one must be released first.
        std::fill(std::begin(keys), std::end(keys), 0);
        for (uint32_t k : c.held) keys[k] = 0x80;
        // No events are passed: axes and modifiers come from the table of held keys alone, so they
        // are worked out afresh on every call.
        manager->OnKeys(keys, nullptr, 0);
        EXPECT_EQ(c.axis, manager->selectedAxis);
        EXPECT_EQ(c.x, manager->moveX);
        EXPECT_EQ(c.y, manager->moveY);
        EXPECT_EQ(c.z, manager->moveZ);
        EXPECT_EQ(c.width, manager->adjustWidth);
        EXPECT_EQ(c.length, manager->adjustTextureLength);
    }
}

TEST_F(RoadEditorTest, KeysAndMouseDoNothingOutsideEditMode) {
    Road& road = AddRoad(4);
    road.selectedPoint = 0;
    manager->editMode = 0;
    keys[kZ] = 0x80;
    Press(kY);
    EXPECT_EQ(4, road.pointCount);
    EXPECT_EQ(0, manager->moveX);
    // Set by hand, so the check below shows that the mouse path tests the edit mode itself and
    // does not just rely on the key handler leaving the axis off.
    manager->moveX = 1;
    manager->ApplyMouseMotion(EditorMouseState{8, 0, 0, {}});
    EXPECT_FLOAT_EQ(0.0f, road.points[0].x);
}

TEST_F(RoadEditorTest, MouseMotionMovesTheSelectedPointAndTheWheelChangesWidthAndTextureLength) {
    Road& road = AddRoad(4);
    road.selectedPoint = 0;
    manager->moveX = 1;
    manager->moveZ = 1;
    manager->adjustWidth = 1;
    // A horizontal motion of 8 moves the point by 2, a quarter unit per count. The vertical 4 has
    // no effect because moveY is off, and a wheel value of 20 adds 0.1 to the width.
    manager->ApplyMouseMotion(EditorMouseState{8, 4, 20, {}});
    ExpectNear(D3DXVECTOR3(2.0f, 1.0f, 0.0f), At(road.points[0])); // depth follows x as well
    EXPECT_FLOAT_EQ(5.1f, road.points[0].width);
    manager->adjustTextureLength = 1;
    manager->ApplyMouseMotion(EditorMouseState{0, 0, -1000, {}});
    // The wheel's -1000 takes 15 off the length of 50, and with both modifiers on it changes the
    // width in the same call.
    EXPECT_FLOAT_EQ(35.0f, road.textureLength);
    EXPECT_FLOAT_EQ(0.1f, road.points[0].width); // raised to the smallest width
    // 35 - 100 would be negative, so the length stops at its lower limit of 1.
    manager->ChangeTextureLength(-100.0f);
    EXPECT_FLOAT_EQ(1.0f, road.textureLength);
    road.selectedPoint = 1;
    manager->ChangeWidth(3.0f); // a handle has no width
    EXPECT_FLOAT_EQ(6.0f, road.points[1].width);
}

TEST_F(RoadEditorTest, ThePickTakesTheLastPointUnderTheCursorInFrontOfTheEye) {
    Road& road = AddRoad(7, true);
    // Identity projection: clip x, y are the world's, z the depth, w 1.
    for (int j = 0; j < 7; ++j) road.builtPoints[j] = RoadPoint{0.0f, 0.0f, 1.0f, 1.0f};
    road.builtPoints[2].z = -1.0f; // behind the eye
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // All the points share one spot and depth, apart from 2, so the highest index that may be
    // picked wins.
    EXPECT_EQ(5, manager->PickPoint(identity, 0.5f, 0.5f)); // 6 is the closing point
    road.builtPoints[5].x = 100.0f;
    road.builtPoints[4].x = 100.0f;
    // Points 3, 4 and 5 are now far off to the side, which leaves 0 and 1 as the ones under the
    // cursor.
    road.builtPoints[3].x = 100.0f;
    EXPECT_EQ(1, manager->PickPoint(identity, 0.5f, 0.5f)); // 2 lies behind
    EXPECT_EQ(-1, manager->PickPoint(identity, 0.5f, 3.0f));
    // With no road selected the pick must answer -1 before it uses the index.
    manager->selectedRoad = -1;
    EXPECT_EQ(-1, manager->PickPoint(identity, 0.5f, 0.5f));
}

TEST_F(RoadEditorTest, AnEditedRoadComesBackFromBothFileForms) {
    Road& road = AddRoad(4);
    std::strcpy(road.texture.name, "CarLight_Green.tga");
    road.selectedPoint = 3;
    g_CameraEye = D3DXVECTOR3(30.0f, 1.0f, 40.0f);
    Press(kP);                               // 7 points
    // Inserting selected the new end point, so this moves it from (30, 1, 40) to (31.5, 1, 38) and
    // the files hold values that are not whole numbers.
    manager->MoveSelectedPoint(1.5f, 0.0f, -2.0f);
    road.selectedPoint = 0;
    // The camera has not moved since the insert, so point 0 goes to (30, 1, 40) and handle 1
    // shifts with it.
    Press(kU);
    road.selectedPoint = 3;
    Press(kY);                               // back to 4 points
    ASSERT_EQ(4, road.pointCount);
    // Copied before any reading, so both file forms are checked against the same edited state.
    const std::vector<RoadPoint> edited(road.points, road.points + 4);

    const std::vector<uint8_t> bytes = manager->Serialize();
    auto binary = std::make_unique<RoadManager>();
    ASSERT_EQ(0, binary->ParseFile(bytes.data(), bytes.size()));
    const std::string path = testing::TempDir() + "editors_road.txt";
    ASSERT_EQ(0, manager->WriteText(path.c_str()));
    auto text = std::make_unique<RoadManager>();
    ASSERT_EQ(0, text->ParseText(path.c_str()));
    // Deleted before the comparisons, so a mismatch does not leave the text file in the temporary
    // directory.
    std::remove(path.c_str());
    for (RoadManager* read : {binary.get(), text.get()}) {
        ASSERT_EQ(1, read->roadCount);
        const Road& back = read->roads[0];
        ASSERT_EQ(4, back.pointCount);
        EXPECT_STREQ("CarLight_Green.tga", back.texture.name);
        for (int i = 0; i < 4; ++i) {
            ExpectNear(At(edited[i]), At(back.points[i]), 1e-3f);
            EXPECT_NEAR(edited[i].width, back.points[i].width, 1e-4f);
        }
    }
}

}  // namespace
