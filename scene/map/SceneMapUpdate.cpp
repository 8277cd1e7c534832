// The map's run time without the device: the reset, the per-frame update (track riding,
// animation time, the ground rule) and the per-instance decisions and placement of Render.
#include <cmath>

#include "render/RenderMath.h"
#include "scene/map/SceneMap.h"
#include "scene/tracks/CamTracks.h"

namespace {

// Advances the placed instances and decides, one instance at a time, whether it is drawn, in what
// fog and where. Update lends the single camTracks object to each track rider in turn, then moves
// on animation time and ground height. The drawing side works from what Update left: the
// visibility, distance and fog checks only read the instance, FitInstanceModel scales its model
// and PlaceInstanceModel poses it. Instances refer to models by index and may share one, so
// fitting and placing have to be repeated for each instance drawn.
constexpr float kSceneUnitMilliseconds = 100.0f;
constexpr float kGroundLevel = -3.0f;     // a ground instance's bottom rests here
constexpr float kGroundTiltXDamping = 0.75f;
constexpr float kGroundTiltZDamping = 0.55f;
constexpr float kRadiusFactor = 0.75f;
constexpr D3DCOLOR kNearFogColour = 0xFF094A6F;

int ClampedCount(int count, int capacity) {
    if (count < 0) return 0;
    return count > capacity ? capacity : count;
}

// View-space z of a map position: the third column of the view matrix.
float ViewDepth(const D3DXVECTOR3& p, const D3DXMATRIX& view) {
    return view._13 * p.x + view._23 * p.y + view._33 * p.z + view._43;
}

// Whole lengths off an animation time past the length; a time equal to the length stays.
// A length of 0 or less cannot wrap anything.
float WrapAnimTime(float time, float length) {
    // The negated comparisons also send a NaN length or time back here, before fmod.
    if (!(length > 0.0f) || !(time > length)) return time;
    // With a length of 1000, a time of 2500 gives 500, but 2000 leaves remainder 0 and gives 1000:
    // an exact multiple lands on the end, not the start.
    const float wrapped = std::fmod(time, length);
    return wrapped == 0.0f ? length : wrapped;
}

} // namespace

// Zero counts are enough to retire the old contents, since the loops and index checks here go by
// the counts; the instance and model records themselves are not cleared.
void SceneMap::ResetState() {
    showAll = 0;
    currentModel = 0;
    selectedInstance = -1;
    instanceCount = 0;
    modelCount = 0;
    playback = 0;

    const D3DXVECTOR3 normal(0.0f, 0.0f, 1.0f);
    struct Corner {
        float x, y, u, v;
    };
    // Two triangles with the same winding that share the diagonal from (-1, 1) to (1, -1). Texture
    // v runs against y, so the lower edge has v = 1.
    static const Corner kCorners[6] = {{-1, -1, 0, 1}, {-1, 1, 0, 0}, {1, -1, 1, 1},
                                       {1, 1, 1, 0},   {1, -1, 1, 1}, {-1, 1, 0, 0}};
    for (int i = 0; i < 6; ++i)
        billboardQuad[i] = SceneVertex(D3DXVECTOR3(kCorners[i].x, kCorners[i].y, 0.0f), normal, kCorners[i].u,
                                       kCorners[i].v, 0xFFFFFFFF);
}

// Update and PlaceInstanceModel both ask this, so an instance is posed from its track only under
// the condition that also moves it. With playback off it stands at its own position.
bool SceneMap::RidesTrack(const MapInstance& instance) const {
    return playback && camTracks && camTracks->Travellable(instance.track);
}

void SceneMap::Update(float dt) {
    const int count = ClampedCount(instanceCount, kMaxMapInstances);
    const int models = ClampedCount(modelCount, kMaxMapModels);
    for (int i = 0; i < count; ++i) {
        MapInstance& instance = instances[i];
        if (RidesTrack(instance)) {
            // The tracks object holds one traveller at a time. The instance's progress must be
            // loaded before the step and saved after it, or riders would continue from one
            // another's place.
            CamTracks& tracks = *camTracks;
            tracks.distance = instance.distance;
            tracks.segment = instance.segment;
            tracks.yaw = instance.yaw;
            tracks.pitch = instance.pitch;
            tracks.currentTrack = instance.track;
            tracks.turnRate = kCamTurnRateObjects;
            // A camera target looks along its path, not at the keys' targets.
            tracks.useTargets = instance.cameraTarget == 0 ? 1 : 0;
            tracks.Update(dt);
            // Put back at once, so that a camera target's setting does not outlast its own step.
            tracks.useTargets = 1;
            // Must read finished before the next rider's step replaces it. A camera target that
            // reaches the end stops running, and InstanceVisible then hides it unless showAll is
            // set.
            if (instance.running && instance.cameraTarget) instance.running = tracks.finished == 0 ? 1 : 0;
            instance.yaw = tracks.yaw;
            instance.pitch = tracks.pitch;
            instance.trackPosition = tracks.position;
            instance.distance = tracks.distance;
            instance.segment = tracks.segment;
        }

        // Checked only after the track step: an instance without a valid model still travels, but
        // has no animation or ground height to update.
        if (instance.modelIndex < 0 || instance.modelIndex >= models) continue;
        Model& model = this->models[instance.modelIndex].model;
        if (model.animationCount > 0)
            instance.animTime = WrapAnimTime(instance.animTime + dt * kSceneUnitMilliseconds, model.GetAnimLength());

        // The damping is applied once per call, whatever dt is: a tilt.x of 1 becomes 0.75, then
        // 0.5625. A half height of 2 puts position.y at -1, which leaves the bottom at -3.
        if (instance.groundFlag == 1) {
            instance.tilt.x *= kGroundTiltXDamping;
            instance.tilt.z *= kGroundTiltZDamping;
            // The half height the model's last fit left: its bottom then rests on the ground.
            instance.position.y = model.scaledHalfExtents[1] + kGroundLevel;
        } else {
            instance.tilt = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        }
    }
    if (camTracks) camTracks->turnRate = kCamTurnRateCamera;
}

bool SceneMap::InstanceVisible(const MapInstance& instance) const {
    return showAll || !instance.cameraTarget || instance.running;
}

bool SceneMap::WithinDrawDistance(const MapInstance& instance, const D3DXMATRIX& view) const {
    // A draw distance of -1 means no limit. Otherwise the depth counts without its sign, so the
    // limit holds behind the camera as well.
    if (instance.drawDistance == -1.0f) return true;
    return std::fabs(ViewDepth(instance.position, view)) <= instance.drawDistance;
}

MapFogStates SceneMap::InstanceFog(const MapInstance& instance, const D3DXMATRIX& view) {
    MapFogStates fog = {false, 0.0f, 0.0f, 0};
    // A fogStart of -1 means the instance has no fog of its own; set stays false, as it also does
    // at or beyond the ceiling.
    if (instance.fogStart == -1.0f) return fog;
    const float z = ViewDepth(instance.position, view);
    if (z <= instance.fogEnd) {
        fog = {true, instance.fogStart, instance.fogEnd, kNearFogColour};
    } else if (z < kMapFogCeiling) {
        // Past its own fog end the instance's fog stretches toward the scene's own.
        const float b = (z - instance.fogEnd) / (kMapFogCeiling - instance.fogEnd);
        // Here fogEnd < z < kMapFogCeiling, so b lies between 0 and 1 and its divisor is positive.
        // At b = 0 the channels are 9, 74 and 111, exactly kNearFogColour, so the colour does not
        // jump at fogEnd; toward b = 1 they approach 15, 136 and 200.
        const unsigned red = static_cast<unsigned>(6.0f * b + 9.0f);
        const unsigned green = static_cast<unsigned>(62.0f * b + 74.0f);
        const unsigned blue = static_cast<unsigned>(89.0f * b + 111.0f);
        fog.set = true;
        // At z = fogEnd this gives fogStart, and the end below gives fogEnd, so the range also
        // joins the nearer case without a step.
        fog.start = (kSceneFogStart - (z - instance.fogEnd)) * b + instance.fogStart;
        fog.end = z;
        fog.colour = 0xFF000000u + red * 65536u + green * 256u + blue;
    }
    return fog;
}

Model* SceneMap::FitInstanceModel(MapInstance& instance) {
    // Callers must handle null, the answer for an index outside the loaded models.
    if (instance.modelIndex < 0 || instance.modelIndex >= ClampedCount(modelCount, kMaxMapModels)) return nullptr;
    Model& model = models[instance.modelIndex].model;
    model.FitHeight(instance.size);
    const float* h = model.scaledHalfExtents;
    // The fit has to come first, as the radius is taken from the scaled extents. Differences of
    // (2, 4, 4) have length 6 and give a radius of 4.5.
    const D3DXVECTOR3 diagonal(h[0] - h[3], h[1] - h[4], h[2] - h[5]);
    instance.radius = kRadiusFactor * VectorLength(&diagonal);
    return &model;
}

// Needs an instance whose modelIndex is valid, since the index is used unchecked for alphaRef; a
// non-null result from FitInstanceModel establishes that.
void SceneMap::PlaceInstanceModel(const MapInstance& instance, Model& model) const {
    if (RidesTrack(instance)) {
        D3DXVECTOR3 at = instance.trackPosition - instance.trackOffset;
        // A ground instance follows the track only in x and z; its height stays the one Update
        // derived from the ground.
        if (instance.groundFlag == 1) at.y = instance.position.y;
        model.SetPosition(at.x, at.y, at.z);
        model.eulerOrder = 5;
        model.SetRotation(0.0f, instance.yaw, -instance.pitch);
        D3DXMATRIX turned;
        // model.rotation serves as scratch space: the heading must be multiplied in before the
        // next SetRotation replaces it with the tilt. The final order is own rotation, heading,
        // tilt.
        MatrixMultiply(&turned, &instance.rotation, &model.rotation);
        model.SetRotation(instance.tilt.x, instance.tilt.y, instance.tilt.z);
        MatrixMultiply(&turned, &turned, &model.rotation);
        model.SetRotationMatrix(turned);
    } else {
        model.SetPosition(instance.position.x, instance.position.y, instance.position.z);
        model.SetRotation(instance.tilt.x, instance.tilt.y, instance.tilt.z);
        D3DXMATRIX turned;
        MatrixMultiply(&turned, &instance.rotation, &model.rotation);
        model.SetRotationMatrix(turned);
    }
    model.SetAnimTime(instance.animTime);
    model.alphaRef = models[instance.modelIndex].alphaRef;
}
