// The map editor's operations on g_SceneMap. An operation on the selection does nothing
// without one; the 200 instances are never passed, and a new instance needs a model to use;
// stepping a selection over no items does nothing. Where an edit sets a position or an
// animation start, the values Save writes follow it.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "render/RenderMath.h"
#include "scene/EditorGeometry.h"
#include "scene/map/SceneMap.h"
#include "scene/tracks/CamTracks.h"

namespace {

// Editing works directly on the live instance and model arrays, with selectedInstance and
// currentModel as the shared cursors. Operations on the selection go through Selection, which
// turns a bad index into null, and position edits go through SetPosition or MoveBy so that fileY
// stays in step. Moves and start segment changes then recompute the track offset, which depends on
// both. Adding and duplicating append at the end, while deleting closes the gap, so indices held
// elsewhere can change meaning.
constexpr float kPlaceDistance = 7.0f;
constexpr float kNewInstanceSize = 15.0f;
constexpr float kSmallestSize = 0.05f;
constexpr float kViewpointHalfAngle = 0.57595867f; // radians: the view's half height
constexpr float kViewpointHeading = 90.0f;
constexpr char kNoAnimation[] = "none";

// The point 7 units in front of an eye of the given heading and pitch (degrees).
D3DXVECTOR3 PointInFront(float x, float y, float z, float heading, float pitch) {
    const float h = heading * kDegreesToRadians;
    const float p = pitch * kDegreesToRadians;
    // The vector has unit length, so the point lies exactly kPlaceDistance away. Heading 90 with
    // pitch 0 gives (0, 0, 1), which adds 7 to z; heading 0 looks along x.
    const D3DXVECTOR3 forward(std::cos(h) * std::cos(p), std::sin(p), std::sin(h) * std::cos(p));
    return D3DXVECTOR3(x, y, z) + forward * kPlaceDistance;
}

void SetPosition(MapInstance& instance, const D3DXVECTOR3& position) {
    instance.position = position;
    // Save writes fileY instead of position.y for a ground instance, so without this line the edit
    // would be lost on saving.
    instance.fileY = position.y;
}

// A move by delta moves the file's y by delta's own y: a ground instance's run-time y is the
// ground rule's, not the file's.
void MoveBy(MapInstance& instance, const D3DXVECTOR3& delta) {
    instance.position = instance.position + delta;
    instance.fileY += delta.y;
}

// Builds matrices for row vectors; an axis other than 0 or 1 means z. For axis 1 and 90 degrees
// the first row is (0, 0, -1), so x turns to negative z.
D3DXMATRIX AxisRotation(int axis, float degrees) {
    const float c = std::cos(degrees * kDegreesToRadians);
    const float s = std::sin(degrees * kDegreesToRadians);
    if (axis == 0) return D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    if (axis == 1) return D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

// The cast drops the fraction toward zero: 1.9 gives 1 and -0.6 gives 0, so less than a full step
// moves nothing.
int WholeSteps(float steps) { return static_cast<int>(steps); }

// The pointer leads into the instances array, so it names another instance once a deletion shifts
// the entries.
MapInstance* Selection(SceneMap& map) {
    if (map.selectedInstance < 0 || map.selectedInstance >= map.instanceCount) return nullptr;
    return &map.instances[map.selectedInstance];
}

// Null covers missing tracks, the value -1 for no track, and an index the loaded tracks do not
// have, since the map keeps track numbers unchecked.
const CamTrack* TrackOf(const SceneMap& map, const MapInstance& instance) {
    if (!map.camTracks || instance.track < 0 || instance.track >= map.camTracks->trackCount) return nullptr;
    return &map.camTracks->tracks[instance.track];
}

// trackOffset: the key the instance starts from minus its map position, so on its track it
// starts where it stands and moves in parallel with the track.
void RecomputeTrackOffset(const SceneMap& map, MapInstance& instance) {
    const CamTrack* track = TrackOf(map, instance);
    if (!track) return;
    // Segments start three keys apart, so start segment 2 uses key 6. With that key at x 10 and
    // the instance at x 4, the offset is 6. A key outside the track leaves the old offset in
    // place.
    const int key = 3 * instance.startSegment;
    if (key < 0 || key >= track->keyCount) return;
    instance.trackOffset = track->keys[key].position - instance.position;
}

// NextObjectOnlyTrack and IsObjectOnly use camTracks without a null test, so callers must check
// this or TrackOf first.
bool HasTracks(const SceneMap& map) { return map.camTracks && map.camTracks->trackCount > 0; }

bool IsObjectOnly(const SceneMap& map, int track) { return map.camTracks->tracks[track].objectOnly != 0; }

// The first object-only track after `from` in the direction of step (+1 or -1), wrapping;
// -1 when no track is object-only.
int NextObjectOnlyTrack(const SceneMap& map, int from, int step) {
    const int count = map.camTracks->trackCount;
    int track = from;
    for (int tried = 0; tried < count; ++tried) {
        // Adding count repairs the negative remainder: with 5 tracks, going back from 0 gives -1,
        // then 4. The last track tried is the starting one, so a sole object-only track finds
        // itself. Starting from -1 with step 1 tries track 0 first.
        track = ((track + step) % count + count) % count;
        if (IsObjectOnly(map, track)) return track;
    }
    return -1;
}

}  // namespace

void SceneMap::AddInstance(float x, float y, float z, float heading, float pitch) {
    if (instanceCount >= kMaxMapInstances || currentModel < 0 || currentModel >= modelCount) return;
    MapInstance& instance = instances[instanceCount];
    // The old count is the index of the new slot, so the instance becomes the selection as the
    // count grows.
    selectedInstance = instanceCount++;
    SetPosition(instance, PointInFront(x, y, z, heading, pitch));
    instance.size = kNewInstanceSize;
    D3DXMatrixIdentity(&instance.rotation);
    instance.modelIndex = currentModel;
    instance.reserved1 = 0;
    instance.animTime = 0.0f;
    instance.fileAnimStart = 0.0f;
    instance.drawDistance = -1.0f;
    // No track has index -1, so TrackOf returns null and the instance stays off the tracks.
    instance.track = -1;
    instance.editorFlagA = 0;
    instance.editorFlagB = 1;
}

void SceneMap::PlaceSelected(float x, float y, float z, float heading, float pitch) {
    MapInstance* instance = Selection(*this);
    if (!instance) return;
    SetPosition(*instance, PointInFront(x, y, z, heading, pitch));
    // The offset is measured from the position, so it must be recomputed after the move; otherwise
    // the instance would no longer start where it stands.
    RecomputeTrackOffset(*this, *instance);
}

void SceneMap::DuplicateSelected() {
    if (!Selection(*this) || instanceCount >= kMaxMapInstances) return;
    // The copy must come before selectedInstance changes, as that index still names the source.
    // The duplicate lies exactly on the original, with the same model and track, but starts its
    // animation at zero.
    instances[instanceCount] = instances[selectedInstance];
    selectedInstance = instanceCount++;
    instances[selectedInstance].animTime = 0.0f;
    instances[selectedInstance].fileAnimStart = 0.0f;
}

void SceneMap::DeleteSelected() {
    if (!Selection(*this)) return;
    // Shifting keeps the order of the rest. The selection index stays, so it now names the
    // following instance: deleting 3 of 0 to 4 selects the former 4, while deleting 4 selects 3.
    for (int i = selectedInstance; i + 1 < instanceCount; ++i) instances[i] = instances[i + 1];
    --instanceCount;
    if (selectedInstance > instanceCount - 1) selectedInstance = instanceCount - 1; // -1 once none is left
}

void SceneMap::MoveSelected(float dx, float dy, float dz) {
    MapInstance* instance = Selection(*this);
    if (!instance) return;
    // dy counts downward here: a positive value lowers the instance, while dx and dz are added as
    // given.
    MoveBy(*instance, D3DXVECTOR3(dx, -dy, dz));
    RecomputeTrackOffset(*this, *instance);
}

void SceneMap::RotateSelected(float ax, float ay, float az) {
    MapInstance* instance = Selection(*this);
    if (!instance) return;
    const D3DXMATRIX rx = AxisRotation(0, ax), ry = AxisRotation(1, ay), rz = AxisRotation(2, az);
    // The turns accumulate in the stored rotation, x first, then y, then z. Rotations do not
    // commute, so another order would give a different result for the same angles.
    MatrixMultiply(&instance->rotation, &instance->rotation, &rx);
    MatrixMultiply(&instance->rotation, &instance->rotation, &ry);
    MatrixMultiply(&instance->rotation, &instance->rotation, &rz);
}

void SceneMap::ChangeSize(float delta) {
    MapInstance* instance = Selection(*this);
    if (!instance) return;
    instance->size += delta;
    // The negated test also catches NaN. A size of 0.2 changed by -0.5 becomes 0.05, but a small
    // positive size such as 0.01 is kept.
    if (!(instance->size > 0.0f)) instance->size = kSmallestSize;
}

void SceneMap::ToggleTrack() {
    MapInstance* instance = Selection(*this);
    if (!instance || !HasTracks(*this)) return;
    // Starting from -1 finds the object-only track with the lowest index. If there is none, the
    // result is -1 and the instance stays off the tracks.
    instance->track = instance->track != -1 ? -1 : NextObjectOnlyTrack(*this, -1, 1);
    // Segment numbers belong to the track just left, so they restart with the new one.
    instance->startSegment = 0;
    instance->segment = 0;
    instance->cameraTarget = 0;
    RecomputeTrackOffset(*this, *instance);
}

void SceneMap::ChangeTrack(float steps) {
    MapInstance* instance = Selection(*this);
    if (!instance || !TrackOf(*this, *instance)) return;
    const int whole = WholeSteps(steps);
    const int step = whole < 0 ? -1 : 1;
    // Each pass moves one object-only track onward, so 2.7 steps skip two such tracks and -1.2
    // goes back one. The search wraps at both ends.
    for (int i = 0; i < std::abs(whole); ++i) {
        const int next = NextObjectOnlyTrack(*this, instance->track, step);
        if (next < 0) break;
        instance->track = next;
    }
    instance->startSegment = 0;
    instance->segment = 0;
}

void SceneMap::ChangeStartSegment(float steps) {
    MapInstance* instance = Selection(*this);
    if (!instance) return;
    const CamTrack* track = TrackOf(*this, *instance);
    if (!track) return;
    const int last = track->segmentCount > 0 ? track->segmentCount - 1 : 0;
    instance->startSegment += WholeSteps(steps);
    // Passing either end lands on the opposite end, not on a remainder. With 4 segments, 2 plus 5
    // gives 0, and 0 minus 1 gives 3. A track without segments keeps 0.
    if (instance->startSegment > last) instance->startSegment = 0;
    if (instance->startSegment < 0) instance->startSegment = last;
    RecomputeTrackOffset(*this, *instance);
}

void SceneMap::SnapToTrack() {
    MapInstance* instance = Selection(*this);
    if (!instance || !camTracks || !camTracks->Travellable(instance->track)) return;
    // The offset is the start key minus the position, so adding it puts the instance on the key: 4
    // plus 6 gives 10. Nothing is left to offset, hence the zero below.
    MoveBy(*instance, instance->trackOffset);
    instance->trackOffset = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}

void SceneMap::ToggleCameraTarget() {
    MapInstance* instance = Selection(*this);
    if (instance) instance->cameraTarget = instance->cameraTarget == 0 ? 1 : 0;
}

void SceneMap::ToggleFlagA() {
    MapInstance* instance = Selection(*this);
    // Swaps 0 and 1; another value loaded from a file comes back after two calls.
    if (instance) instance->editorFlagA = 1 - instance->editorFlagA;
}

void SceneMap::ToggleFlagB() {
    MapInstance* instance = Selection(*this);
    if (instance) instance->editorFlagB = 1 - instance->editorFlagB;
}

void SceneMap::SelectNext() {
    if (instanceCount <= 0) return;
    // No selection, or one past the end, starts again at 0, just as stepping beyond the last
    // instance does.
    selectedInstance = selectedInstance + 1 >= instanceCount || selectedInstance < 0 ? 0 : selectedInstance + 1;
    // The current model follows the selection, so AddInstance next places another of the same
    // kind.
    currentModel = instances[selectedInstance].modelIndex;
}

void SceneMap::SelectPrevious() {
    if (instanceCount <= 0) return;
    const int previous = selectedInstance - 1;
    // From 0, from no selection and from an index past the end, this goes to the last instance.
    selectedInstance = previous < 0 || previous >= instanceCount ? instanceCount - 1 : previous;
    currentModel = instances[selectedInstance].modelIndex;
}

// Later hits overwrite earlier ones, so where squares overlap the highest index wins, whatever its
// depth. The result is -1 when nothing is hit. x and y must be in the same units as the half
// sizes.
int SceneMap::PickInstanceIndex(const D3DMATRIX& worldViewProjection, float halfWidth, float halfHeight, float x,
                                float y) const {
    int picked = -1;
    for (int i = 0; i < instanceCount; ++i) {
        float depth;
        if (PickSquareHit(worldViewProjection, instances[i].position, instances[i].radius, halfWidth, halfHeight, x,
                          y, &depth)) {
            picked = i;
        }
    }
    return picked;
}

// Chooses the model AddInstance will use; instances already placed keep theirs.
void SceneMap::NextModel() {
    if (modelCount <= 0) return;
    currentModel = currentModel + 1 >= modelCount || currentModel < 0 ? 0 : currentModel + 1;
}

void SceneMap::PreviousModel() {
    if (modelCount <= 0) return;
    const int previous = currentModel - 1;
    currentModel = previous < 0 || previous >= modelCount ? modelCount - 1 : previous;
}

void SceneMap::ClearAnimation() {
    if (currentModel < 0 || currentModel >= modelCount) return;
    // Only the name changes: a saved map then has no animation for this model, while the one
    // already loaded is untouched.
    std::strcpy(models[currentModel].animName, kNoAnimation);
}

void SceneMap::DeleteModel() {
    if (currentModel < 0 || currentModel >= modelCount) return;
    const int removed = currentModel;
    for (int m = removed; m + 1 < modelCount; ++m) models[m] = models[m + 1];
    --modelCount;
    // The freed slot lets go of its copy, so no two slots share a mesh's buffers.
    models[modelCount] = MapModel();
    // Instances are compacted in place; kept never passes i, so no unread entry is overwritten.
    // Removing model 1 from instances using models 0, 1, 2, 1 leaves two, using 0 and 1.
    int kept = 0;
    for (int i = 0; i < instanceCount; ++i) {
        if (instances[i].modelIndex == removed) continue;
        instances[kept] = instances[i];
        // The models above the removed one moved down a slot, so their users must follow or they
        // would draw the wrong mesh.
        if (instances[kept].modelIndex > removed) --instances[kept].modelIndex;
        ++kept;
    }
    instanceCount = kept;
    // The old index may now name a different instance, so the selection is dropped.
    selectedInstance = -1;
    // The index normally stays and names the next model; after removing the last it steps back,
    // and it is 0 when none remain.
    if (currentModel > modelCount - 1) currentModel = modelCount > 0 ? modelCount - 1 : 0;
}

// Without a selection the outputs are not written, so the caller must set them beforehand. The eye
// looks along z from where half the view height covers 1.5 sizes: for size 15 that is 22.5 /
// tan(0.576), about 34.6 units back.
void SceneMap::GetViewpoint(float* x, float* y, float* z, float* heading, float* pitch) const {
    if (selectedInstance < 0 || selectedInstance >= instanceCount) return;
    const MapInstance& instance = instances[selectedInstance];
    *x = instance.position.x;
    *y = instance.position.y;
    *z = instance.position.z - 1.5f * instance.size / std::tan(kViewpointHalfAngle);
    *heading = kViewpointHeading;
    *pitch = 0.0f;
}

void SceneMap::Clear() {
    // The models must be released before modelCount is zeroed, because the loop relies on it to
    // find them.
    for (int m = 0; m < modelCount; ++m) models[m].model.Release();
    modelCount = 0;
    instanceCount = 0;
    selectedInstance = -1;
    currentModel = 0;
}

// Hooks that tools may fill; the map itself does nothing in them.
void SceneMap::EditorHook(int, int, int) {}
void SceneMap::VisitInstances() {}

void SceneMap::VisitModels() {
    for (int m = 0; m < modelCount; ++m) models[m].model.VisitObjects();
}

void SceneMap::ModelsHook() {
    for (int m = 0; m < modelCount; ++m) models[m].model.EmptyHook();
}

void SceneMap::ModelsHookWithArg(int value) {
    for (int m = 0; m < modelCount; ++m) models[m].model.EmptyHookWithArg(value);
}
