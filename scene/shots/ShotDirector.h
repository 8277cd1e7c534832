#pragma once
// The shuffled list of camera shots and the camera globals. A track shot flies the camera
// along a camera track; an object shot stands the camera at a key's look-at point and turns
// it to follow a map instance riding its own track.

#include <cstdint>

#include "d3dx/D3dxMath.h"

class CamTracks;
class SceneMap;

constexpr int kMaxShots = 100;

enum class ShotKind : uint8_t {
    Track = 0,
    Object = 1,
};

struct ShotEntry {
    int index;     // the track or instance
    ShotKind kind;
};

extern ShotEntry g_ShotList[kMaxShots];
extern int g_ShotCount;
extern int g_ShotPosition;
extern D3DXVECTOR3 g_CameraEye;
extern float g_CameraYaw;   // degrees, from +x toward +z
extern float g_CameraPitch; // degrees, upward positive
extern int g_CameraSegment;

// Rebuilds and shuffles g_ShotList from the usable tracks that are not object-only and the
// camera-target instances whose track is usable, at most 100 entries; a new list never
// starts with the shot that ended the previous one (unless it has only one entry).
// g_ShotPosition := 0. An empty list means no shot: the camera keeps a fixed view.
void BuildShotList(const CamTracks& tracks, const SceneMap& map);
// Whether an instance can be the subject of an object shot.
bool IsObjectShotInstance(const CamTracks& tracks, const SceneMap& map, int instance);
// The fixed view over the town used while there is no shot.
void SetFixedCameraView();
// Heading (degrees, [0, 360)) and pitch of a unit direction, by the scene's atan rule.
void DirectionAngles(const D3DXVECTOR3& unitDirection, float* yaw, float* pitch);
