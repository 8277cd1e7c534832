// The shot list: built from the usable tracks and the camera-target instances, shuffled
// with the scene's generator; and the camera globals with their fixed fallback view.
#include "scene/shots/ShotDirector.h"

#include <cmath>

#include "render/RenderMath.h"
#include "scene/SceneRandom.h"
#include "scene/map/SceneMap.h"
#include "scene/tracks/CamTracks.h"

ShotEntry g_ShotList[kMaxShots];
int g_ShotCount = 0;
int g_ShotPosition = 0;
D3DXVECTOR3 g_CameraEye(0.0f, 0.0f, 0.0f);
float g_CameraYaw = 0.0f;
float g_CameraPitch = 0.0f;
int g_CameraSegment = 0;

namespace {

// Above the water, looking down at the fountain in the middle of the town.
const D3DXVECTOR3 kFixedEye(-1652.2f, -700.0f, -2300.0f);
const D3DXVECTOR3 kFixedLookAt(-1652.2f, -959.2f, -1552.0f);

// rand() / 32767 x count reaches count itself when the generator gives its maximum.
int RandomPosition(int count)
{
    const int position = static_cast<int>(SceneRandFraction() * static_cast<float>(count));
    return position < count ? position : count - 1;
}

void Append(ShotEntry entry)
{
    if (g_ShotCount < kMaxShots) g_ShotList[g_ShotCount++] = entry;
}

void Swap(int a, int b)
{
    const ShotEntry kept = g_ShotList[a];
    g_ShotList[a] = g_ShotList[b];
    g_ShotList[b] = kept;
}

} // namespace

bool IsObjectShotInstance(const CamTracks& tracks, const SceneMap& map, int instance)
{
    if (instance < 0 || instance >= map.instanceCount || instance >= kMaxMapInstances) return false;
    const MapInstance& i = map.instances[instance];
    if (i.cameraTarget == 0 || !tracks.Travellable(i.track)) return false;
    return i.startSegment >= 0 && i.startSegment < tracks.tracks[i.track].segmentCount;
}

void BuildShotList(const CamTracks& tracks, const SceneMap& map)
{
    const bool hadPrevious = g_ShotCount > 0;
    const ShotEntry previous = hadPrevious ? g_ShotList[g_ShotCount - 1] : ShotEntry{0, ShotKind::Track};

    g_ShotCount = 0;
    for (int t = 0; t < tracks.trackCount && t < kMaxCamTracks; ++t) {
        if (!tracks.tracks[t].objectOnly && tracks.Travellable(t)) Append({t, ShotKind::Track});
    }
    for (int i = 0; i < map.instanceCount && i < kMaxMapInstances; ++i) {
        if (IsObjectShotInstance(tracks, map, i)) Append({i, ShotKind::Object});
    }

    const int swaps = static_cast<int>(SceneRandFraction() * 100.0f + 25.0f);
    for (int n = 0; n < swaps; ++n) {
        const int a = RandomPosition(g_ShotCount);
        const int b = RandomPosition(g_ShotCount);
        if (g_ShotCount > 0) Swap(a, b);
    }
    if (hadPrevious && g_ShotCount > 0 && g_ShotList[0].index == previous.index &&
        g_ShotList[0].kind == previous.kind) {
        Swap(0, g_ShotCount - 1);
    }
    g_ShotPosition = 0;
}

void SetFixedCameraView()
{
    const D3DXVECTOR3 d(kFixedLookAt.x - kFixedEye.x, kFixedLookAt.y - kFixedEye.y, kFixedLookAt.z - kFixedEye.z);
    const float length = VectorLength(&d);
    g_CameraEye = kFixedEye;
    g_CameraSegment = 0;
    DirectionAngles(D3DXVECTOR3(d.x / length, d.y / length, d.z / length), &g_CameraYaw, &g_CameraPitch);
}

void DirectionAngles(const D3DXVECTOR3& unitDirection, float* yaw, float* pitch)
{
    const float y = unitDirection.y < -1.0f ? -1.0f : (unitDirection.y > 1.0f ? 1.0f : unitDirection.y);
    *pitch = std::asin(y) / kDegreesToRadians;
    const float dx = unitDirection.x, dz = unitDirection.z;
    if (dx == 0.0f && dz == 0.0f) return; // straight up or down: the heading stays
    float heading;
    if (dx == 0.0f) {
        heading = dz > 0.0f ? 90.0f : 270.0f; // the atan of an infinite ratio, either zero's sign
    } else {
        heading = std::atan(dz / dx) / kDegreesToRadians;
        if (dx < 0.0f) heading += 180.0f;
        if (dx > 0.0f && dz < 0.0f) heading += 360.0f;
    }
    if (heading >= 360.0f) heading -= 360.0f;
    if (heading < 0.0f) heading += 360.0f;
    *yaw = heading;
}
