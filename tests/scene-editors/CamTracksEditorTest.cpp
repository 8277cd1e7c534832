// The track editor's rules: tracks and keys added and removed within the capacities, the
// selections over empty tables, the handle rule, the mirrored changes of a closed track, the
// pick, and an edit sequence written and read back in both file forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "render/RenderMath.h"
#include "scene/tracks/CamTracks.h"
#include "scene/tracks/CamTracksEditor.h"

namespace {

// Edits a CamTracks table through the Edit functions and its own selection and value methods, then
// checks counts, selections and key positions. Keys come in threes after the first: an end key at
// every index divisible by 3, with two control keys between neighbours, so inserts and deletes
// change the count by 3. On a closed track the last key repeats key 0, and edits to either end
// must keep the two equal. The operations act on currentTrack and its selectedKey, so a test sets
// those before each call.
float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    const D3DXVECTOR3 d = a - b;
    return VectorLength(&d);
}

// Each axis is compared by itself, so the tolerance is not a distance. Passing 0.0f demands exact
// equality, used where a key must be untouched or copied.
void ExpectNear(const D3DXVECTOR3& expected, const D3DXVECTOR3& actual, float tolerance = 1e-3f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Every test gets a fresh table. Tests that loop over cases replace it for each case, which ends
// the life of references returned by AddTrack, so these must be taken again after the replacement.
class CamTracksEditorTest : public ::testing::Test {
protected:
    std::unique_ptr<CamTracks> tracks = std::make_unique<CamTracks>();

    // A track of count keys along x, 10 apart, with control keys off the line.
    CamTrack& AddTrack(int count, bool loop = false) {
        // Adding through the editor makes the new track current, which is how the next line finds
        // it; its single starting key is then overwritten.
        EXPECT_TRUE(EditAddTrack(*tracks, D3DXVECTOR3(0.0f, 0.0f, 0.0f)));
        CamTrack& track = tracks->tracks[tracks->currentTrack];
        track.keyCount = static_cast<uint16_t>(count);
        for (int k = 0; k < count; ++k) {
            track.keys[k] = CamKey{};
            // Keys 0 to 3 become (0, 0, -1), (10, 2, 1), (20, 2, -1) and (30, 0, -1). The control
            // keys are out of line, so a handle that is wrongly re-aimed shows up as a changed
            // position.
            track.keys[k].position = D3DXVECTOR3(10.0f * k, (k % 3) ? 2.0f : 0.0f, (k % 3 == 1) ? 1.0f : -1.0f);
            // End keys get distinct speeds, 1, 4 and 7 for keys 0, 3 and 6, so a speed copied from
            // the wrong key is noticed. Control keys stay at 0.
            track.keys[k].speed = k % 3 ? 0.0f : 1.0f + k;
        }
        // Only the last key moves; the control key before it stays, so key 5 of a seven-key loop
        // is still at (50, 2, -1).
        if (loop) track.keys[count - 1].position = track.keys[0].position;
        track.loop = loop ? 1 : 0;
        // Integer division counts whole segments: 7 keys give 2, and 2 keys give 0.
        track.segmentCount = (count - 1) / 3;
        return track;
    }

    CamTrack& Current() { return tracks->tracks[tracks->currentTrack]; }
};

TEST_F(CamTracksEditorTest, TracksStopAtFiftyAndTheLastDeletedLeavesNoTrackSelected) {
    for (int i = 0; i < kMaxCamTracks; ++i) ASSERT_TRUE(EditAddTrack(*tracks, D3DXVECTOR3(1.0f * i, 0.0f, 0.0f)));
    EXPECT_FALSE(EditAddTrack(*tracks, D3DXVECTOR3(0.0f, 0.0f, 0.0f)));
    EXPECT_EQ(kMaxCamTracks, tracks->trackCount);
    EXPECT_EQ(kMaxCamTracks - 1, tracks->currentTrack);
    const CamTrack& last = tracks->tracks[kMaxCamTracks - 1];
    EXPECT_EQ(1, last.keyCount);
    EXPECT_FLOAT_EQ(0.75f, last.keys[0].speed);
    EXPECT_EQ(0, last.keys[0].hasTarget);

    // Deletes until the editor refuses, which must happen once the table is empty, or this loop
    // would not end.
    while (EditDeleteTrack(*tracks)) {
        ASSERT_GE(tracks->currentTrack, 0);
        // An empty table keeps currentTrack at 0, an index with no track behind it, so trackCount
        // has to be checked before the index is used.
        ASSERT_TRUE(tracks->trackCount == 0 || tracks->currentTrack < tracks->trackCount);
    }
    EXPECT_EQ(0, tracks->trackCount);
    EXPECT_EQ(0, tracks->currentTrack);
    // With no track every operation is a no-op, never an index of -1 or a division by 0.
    EXPECT_FALSE(EditStepTrack(*tracks, 1));
    EXPECT_FALSE(EditStepTrack(*tracks, -1));
    EXPECT_FALSE(EditInsertKey(*tracks, D3DXVECTOR3(1.0f, 1.0f, 1.0f)));
    EXPECT_FALSE(EditDeleteSelectedKey(*tracks));
    EXPECT_FALSE(EditToggleLoop(*tracks));
    tracks->SelectNextKey();
    tracks->SelectPreviousKey();
    tracks->ChangeSpeed(1.0f);
    tracks->ToggleObjectOnly();
    EXPECT_EQ(-1, SelectedEditKey(*tracks));
}

TEST_F(CamTracksEditorTest, DeletingATrackHandsItsBufferToTheFreedRecord) {
    // The tracks receive buffer ids 40, 41 and 42, so each handle can be followed through the
    // shift of records.
    for (int t = 0; t < 3; ++t) AddTrack(4).pathBuffer = ResourceHandle(40 + t);
    tracks->currentTrack = 0;
    ASSERT_TRUE(EditDeleteTrack(*tracks));
    EXPECT_EQ(41, tracks->tracks[0].pathBuffer.id);
    EXPECT_EQ(42, tracks->tracks[1].pathBuffer.id);
    // Tracks 1 and 2 move down a place and the deleted track's 40 goes to the freed record. If
    // that record kept 42, a track added there later would share a buffer with track 1.
    EXPECT_EQ(40, tracks->tracks[2].pathBuffer.id);
    tracks->currentTrack = 1;
    ASSERT_TRUE(EditDeleteTrack(*tracks));
    EXPECT_EQ(0, tracks->currentTrack); // moves to the new last track
}

TEST_F(CamTracksEditorTest, TrackAndKeySelectionsWrapAndSkipALoopsClosingKey) {
    AddTrack(4);
    AddTrack(7, true);
    // AddTrack left track 1 of two current, so a step forward wraps to 0 and the step back wraps
    // to 1.
    ASSERT_TRUE(EditStepTrack(*tracks, 1));
    EXPECT_EQ(0, tracks->currentTrack);
    ASSERT_TRUE(EditStepTrack(*tracks, -1));
    EXPECT_EQ(1, tracks->currentTrack);
    Current().selectedKey = 5;
    tracks->SelectNextKey();
    EXPECT_EQ(0, Current().selectedKey); // key 6 is key 0 again
    tracks->SelectPreviousKey();
    EXPECT_EQ(5, Current().selectedKey);
    // With no keys there is nothing to wrap around, so the selection must stay as it is and not be
    // reduced by a count of zero.
    Current().keyCount = 0;
    tracks->SelectNextKey();
    EXPECT_EQ(5, Current().selectedKey);
}

TEST_F(CamTracksEditorTest, InsertingAppendsOrSplitsASegment) {
    // One key: the new segment heads straight for the new end.
    CamTrack& lone = AddTrack(1);
    lone.selectedKey = 0;
    ASSERT_TRUE(EditInsertKey(*tracks, D3DXVECTOR3(0.0f, 0.0f, 20.0f)));
    ASSERT_EQ(4, lone.keyCount);
    EXPECT_EQ(3, lone.selectedKey);
    // The lone key is at z -1 and the new one at 20. Control keys sit 7 from either end: -1 + 7 =
    // 6 and 20 - 7 = 13.
    ExpectNear(D3DXVECTOR3(0.0f, 0.0f, 6.0f), lone.keys[1].position);
    ExpectNear(D3DXVECTOR3(0.0f, 0.0f, 13.0f), lone.keys[2].position);
    EXPECT_FLOAT_EQ(5.75f, lone.keys[3].speed);

    // At the end of a segment: it leaves along the incoming control key.
    CamTrack& track = AddTrack(4);
    // Straightens the last handle so that the incoming direction is exactly +x. The new outgoing
    // control key then lands at 30 + 7 = 37, although the new end key lies off along z.
    track.keys[2].position = D3DXVECTOR3(20.0f, 0.0f, -1.0f);
    track.keys[3].position = D3DXVECTOR3(30.0f, 0.0f, -1.0f);
    track.selectedKey = 3;
    ASSERT_TRUE(EditInsertKey(*tracks, D3DXVECTOR3(30.0f, 0.0f, 39.0f)));
    ASSERT_EQ(7, track.keyCount);
    ExpectNear(D3DXVECTOR3(37.0f, 0.0f, -1.0f), track.keys[4].position);
    ExpectNear(D3DXVECTOR3(30.0f, 0.0f, 32.0f), track.keys[5].position);

    // In the middle: control keys along the line between the neighbouring end keys.
    track.selectedKey = 0;
    // Copied by value, because the insert shifts the old key 3 to index 6 and puts the new key in
    // its place.
    const D3DXVECTOR3 next = track.keys[3].position;
    ASSERT_TRUE(EditInsertKey(*tracks, D3DXVECTOR3(5.0f, 5.0f, 5.0f)));
    ASSERT_EQ(10, track.keyCount);
    EXPECT_EQ(3, track.selectedKey);
    // From (0, 0, -1) to (30, 0, -1) the direction is +x, so the control keys around (5, 5, 5) are
    // expected at x -2 and 12.
    D3DXVECTOR3 along = next - track.keys[0].position;
    along /= VectorLength(&along);
    ExpectNear(D3DXVECTOR3(5.0f, 5.0f, 5.0f) - along * 7.0f, track.keys[2].position);
    ExpectNear(D3DXVECTOR3(5.0f, 5.0f, 5.0f) + along * 7.0f, track.keys[4].position);
    EXPECT_FLOAT_EQ(0.75f, track.keys[3].speed);
    ExpectNear(next, track.keys[6].position, 0.0f);
}

TEST_F(CamTracksEditorTest, InsertsAreRefusedOnControlKeysAtTheCapacityAndOnZeroLengths) {
    // Each case must be turned down before anything changes. The zero-length ones have no
    // direction from the old end to the new one, and 148 + 3 keys would pass the capacity.
    struct Case { int count; int selected; D3DXVECTOR3 at; } cases[] = {
        {4, 1, D3DXVECTOR3(5.0f, 5.0f, 5.0f)},      // a control key
        {1, 0, D3DXVECTOR3(0.0f, 0.0f, -1.0f)},     // onto the lone key
        {4, 3, D3DXVECTOR3(30.0f, 0.0f, -1.0f)},    // onto the last key
        {148, 0, D3DXVECTOR3(5.0f, 5.0f, 5.0f)},    // 151 keys
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        tracks = std::make_unique<CamTracks>();
        CamTrack& track = AddTrack(c.count);
        track.selectedKey = c.selected;
        EXPECT_FALSE(EditInsertKey(*tracks, c.at));
        EXPECT_EQ(c.count, track.keyCount);
        EXPECT_EQ(c.selected, track.selectedKey);
    }
}

TEST_F(CamTracksEditorTest, DeletingKeysKeepsTracksWholeAndTheSelectionInRange) {
    // A successful delete removes three keys. From 4 keys with key 3 selected, one key is left, so
    // the selection must come down to 0; from 7 keys, index 3 is still valid and stays.
    struct Case { int count; bool loop; int selected; int countAfter; int selectedAfter; } cases[] = {
        {4, false, 0, 1, 0},
        {4, false, 3, 1, 0},
        {7, false, 3, 4, 3},
        {2, false, 0, 2, 0},   // more than one key, but no whole segment to remove
        {7, true, 0, 7, 0},    // a loop keeps seven keys
        {10, true, 0, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " keys, selected " << c.selected);
        tracks = std::make_unique<CamTracks>();
        CamTrack& track = AddTrack(c.count, c.loop);
        track.selectedKey = c.selected;
        // The result is not checked here because the table mixes accepted and refused deletes; the
        // counts tell them apart.
        EditDeleteSelectedKey(*tracks);
        EXPECT_EQ(c.countAfter, track.keyCount);
        EXPECT_EQ(c.selectedAfter, track.selectedKey);
        // When key 0 goes, the closing key still sits on the old start, so it has to be put
        // exactly onto the new key 0.
        if (c.loop) ExpectNear(track.keys[0].position, track.keys[track.keyCount - 1].position, 0.0f);
    }
}

TEST_F(CamTracksEditorTest, MovingKeyZeroOfAClosedTrackMovesTheLastKeyWithIt) {
    CamTrack& track = AddTrack(7, true);
    track.selectedKey = 0;
    const CamTrack before = track;
    // Starts as true so that the check below proves the call wrote false for an end key.
    bool control = true;
    ASSERT_TRUE(EditMoveSelectedKey(*tracks, D3DXVECTOR3(1.0f, -2.0f, 3.0f), &control));
    EXPECT_FALSE(control);
    // Keys 0 and 6 are the same place, and 1 and 5 are the control keys on either side of it; all
    // four shift by the same amount, which keeps the curve's shape at the joint.
    for (int k : {0, 1, 5, 6}) ExpectNear(before.keys[k].position + D3DXVECTOR3(1.0f, -2.0f, 3.0f), track.keys[k].position);
    for (int k : {2, 3, 4}) ExpectNear(before.keys[k].position, track.keys[k].position, 0.0f);
}

TEST_F(CamTracksEditorTest, AMovedControlKeyReaimsItsPartnerAcrossTheEndKey) {
    // On the closed track, keys 5 and 1 are partners across the joint made of keys 6 and 0. On an
    // open one the partners lie either side of key 3.
    struct Case { int moved, joint, partner; bool loop; } cases[] = {{2, 3, 4, false}, {4, 3, 2, false}, {5, 6, 1, true},
                                                                    {1, 0, 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        tracks = std::make_unique<CamTracks>();
        CamTrack& track = AddTrack(7, c.loop);
        // Measured before the move, because the partner may turn but must keep this distance. In
        // the first case it is the length of (10, 2, 2), about 10.39.
        const float length = Distance(track.keys[c.partner].position, track.keys[c.joint].position);
        track.selectedKey = c.moved;
        bool control = false;
        ASSERT_TRUE(EditMoveSelectedKey(*tracks, D3DXVECTOR3(0.0f, 3.0f, 4.0f), &control));
        EXPECT_TRUE(control);
        const D3DXVECTOR3 joint = track.keys[c.joint].position;
        D3DXVECTOR3 toMoved = track.keys[c.moved].position - joint;
        D3DXVECTOR3 toPartner = track.keys[c.partner].position - joint;
        EXPECT_NEAR(length, VectorLength(&toPartner), 1e-3f);
        // A cosine of -1 means the two control keys point in exactly opposite directions from the
        // joint.
        EXPECT_NEAR(-1.0f, VectorDot(&toMoved, &toPartner) / (VectorLength(&toMoved) * VectorLength(&toPartner)), 1e-5f);
    }
    // A control key moved onto its end key gives no direction: the partner stays.
    tracks = std::make_unique<CamTracks>();
    CamTrack& track = AddTrack(7);
    const D3DXVECTOR3 partner = track.keys[4].position;
    track.selectedKey = 2;
    bool control = false;
    EditMoveSelectedKey(*tracks, track.keys[3].position - track.keys[2].position, &control);
    ExpectNear(partner, track.keys[4].position, 0.0f);
}

TEST_F(CamTracksEditorTest, TheLoopClosesOnKeyZeroWithItsSpeed) {
    CamTrack& shortTrack = AddTrack(4);
    EXPECT_FALSE(EditToggleLoop(*tracks));
    EXPECT_EQ(0, shortTrack.loop);
    CamTrack& track = AddTrack(7);
    // Taken while key 6 is still at its open position: key 5 is sqrt(104), about 10.2, away. After
    // closing, key 5 must be that far from key 0.
    const float length = Distance(track.keys[5].position, track.keys[6].position);
    ASSERT_TRUE(EditToggleLoop(*tracks));
    EXPECT_EQ(1, track.loop);
    ExpectNear(track.keys[0].position, track.keys[6].position, 0.0f);
    EXPECT_FLOAT_EQ(track.keys[0].speed, track.keys[6].speed);
    EXPECT_NEAR(length, Distance(track.keys[5].position, track.keys[0].position), 1e-3f);
}

TEST_F(CamTracksEditorTest, EndKeyValuesAreClampedAndMirroredOnAClosedTrack) {
    CamTrack& track = AddTrack(7, true);
    track.selectedKey = 0;
    // Stepping and setting have different upper limits: 1 + 200 stops at 125 here, while
    // SetSpeed(50) below stops at 35.
    tracks->ChangeSpeed(200.0f);
    EXPECT_FLOAT_EQ(125.0f, track.keys[0].speed);
    EXPECT_FLOAT_EQ(125.0f, track.keys[6].speed);
    tracks->SetSpeed(50.0f);
    EXPECT_FLOAT_EQ(35.0f, track.keys[0].speed);
    EXPECT_FLOAT_EQ(35.0f, track.keys[6].speed);
    // Hold is limited to the range 0 to 100, and the change from 0 by 150 must reach key 6 as
    // well.
    tracks->ChangeHold(-5.0f);
    EXPECT_FLOAT_EQ(0.0f, track.keys[0].hold);
    tracks->ChangeHold(150.0f);
    EXPECT_FLOAT_EQ(100.0f, track.keys[6].hold);
    // Key 3 is an inner end key, so its speed changes alone and the closing key keeps 35.
    track.selectedKey = 3;
    tracks->SetSpeed(2.0f);
    EXPECT_FLOAT_EQ(2.0f, track.keys[3].speed);
    EXPECT_FLOAT_EQ(35.0f, track.keys[6].speed);
    track.selectedKey = 1; // a control key takes none of these
    tracks->SetSpeed(3.0f);
    EXPECT_FALSE(EditToggleTarget(*tracks));
    EXPECT_FLOAT_EQ(0.0f, track.keys[1].speed);
    track.selectedKey = 3;
    EXPECT_FALSE(EditSetTarget(*tracks, D3DXVECTOR3(1.0f, 2.0f, 3.0f))); // no target yet
    ASSERT_TRUE(EditToggleTarget(*tracks));
    ASSERT_TRUE(EditSetTarget(*tracks, D3DXVECTOR3(1.0f, 2.0f, 3.0f)));
    ExpectNear(D3DXVECTOR3(1.0f, 2.0f, 3.0f), track.keys[3].target, 0.0f);
}

TEST_F(CamTracksEditorTest, ThePickTakesTheNearestKeyUnderTheCursor) {
    CamTrack& track = AddTrack(7, true);
    // Depth falls with the index, from 10 at key 0 to 6 at key 4. With key 5 behind the eye and
    // key 6 excluded, key 4 is the nearest candidate.
    for (int k = 0; k < 7; ++k) track.keys[k].position = D3DXVECTOR3(0.0f, 0.0f, 10.0f - k);
    track.keys[6].position.z = 0.5f; // the closing key, nearest of all, is never picked
    track.keys[5].position.z = -1.0f; // behind the eye
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // Under the identity matrix x = y = 0 projects to the middle of the view, 320, 240, so every
    // key shares one spot on the screen and depth alone decides.
    EXPECT_EQ(4, PickTrackKey(*tracks, identity, 320.0f, 240.0f, 320.0f, 240.0f));
    EXPECT_EQ(-1, PickTrackKey(*tracks, identity, 320.0f, 240.0f, 5000.0f, 240.0f));
}

TEST_F(CamTracksEditorTest, AnEditedTrackComesBackFromBothFileForms) {
    CamTrack& track = AddTrack(1);
    track.selectedKey = 0;
    ASSERT_TRUE(EditInsertKey(*tracks, D3DXVECTOR3(0.0f, 5.0f, 40.0f)));
    ASSERT_TRUE(EditInsertKey(*tracks, D3DXVECTOR3(30.0f, 5.0f, 40.0f)));
    bool control;
    ASSERT_TRUE(EditMoveSelectedKey(*tracks, D3DXVECTOR3(0.5f, 0.25f, -1.0f), &control));
    ASSERT_TRUE(EditToggleTarget(*tracks));
    ASSERT_TRUE(EditSetTarget(*tracks, D3DXVECTOR3(7.0f, 8.0f, 9.0f)));
    tracks->ChangeHold(2.5f);
    track.selectedKey = 3;
    // Two inserts made seven keys, and this delete brings them back to four, so the files hold
    // keys that were shifted as well as added.
    ASSERT_TRUE(EditDeleteSelectedKey(*tracks));
    ASSERT_EQ(4, track.keyCount);
    // A copy taken after the last edit; both readers are compared with it, not with each other.
    const CamTrack edited = track;

    const std::vector<uint8_t> bytes = tracks->Serialize();
    auto binary = std::make_unique<CamTracks>();
    ASSERT_EQ(0, binary->ParseFile(bytes.data(), bytes.size()));
    const std::string path = testing::TempDir() + "editors_tracks.txt";
    ASSERT_EQ(0, tracks->SaveText(path.c_str()));
    auto text = std::make_unique<CamTracks>();
    ASSERT_EQ(0, text->ParseText(path.c_str()));
    // Removed before the comparisons, so a failing one does not leave the file behind.
    std::remove(path.c_str());
    for (CamTracks* read : {binary.get(), text.get()}) {
        ASSERT_EQ(1, read->trackCount);
        const CamTrack& back = read->tracks[0];
        ASSERT_EQ(4, back.keyCount);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            ExpectNear(edited.keys[k].position, back.keys[k].position, 1e-4f);
            EXPECT_EQ(edited.keys[k].hasTarget, back.keys[k].hasTarget);
            // A target is compared only where the key has one; otherwise just the flag must agree.
            if (edited.keys[k].hasTarget) ExpectNear(edited.keys[k].target, back.keys[k].target, 1e-4f);
            EXPECT_FLOAT_EQ(edited.keys[k].speed, back.keys[k].speed);
            EXPECT_FLOAT_EQ(edited.keys[k].hold, back.keys[k].hold);
        }
    }
}

}  // namespace
