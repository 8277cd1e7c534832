// The shot at run time: the camera flying a track or watching a map instance, and the cut.
#include "scene/shots/ShotRun.h"

#include <cstdlib>

#include "render/RenderMath.h"
#include "scene/SceneFrame.h"
#include "scene/fader/ScreenFader.h"
#include "scene/map/SceneMap.h"
#include "scene/shots/ShotDirector.h"
#include "scene/tracks/CamTracks.h"

namespace {

float g_ShotTime = 0.0f; // units since the current shot started, for the seam

// An object shot: the camera stands at the look-at point of the start key of the
// instance's segment and turns to it. False once the instance has stopped.
bool WatchInstance(int index)
{
    const MapInstance& instance = g_SceneMap.instances[index];
    if (!instance.running || !g_CamTracks.Travellable(instance.track)) return false;
    const CamTrack& track = g_CamTracks.tracks[instance.track];
    if (instance.segment < 0 || instance.segment >= track.segmentCount) return false;
    const D3DXVECTOR3 eye = track.keys[3 * instance.segment].target;
    const D3DXVECTOR3 d(instance.trackPosition.x - eye.x, instance.trackPosition.y - eye.y,
                        instance.trackPosition.z - eye.z);
    const float length = VectorLength(&d);
    if (length > 0.0f) {
        DirectionAngles(D3DXVECTOR3(d.x / length, d.y / length, d.z / length), &g_CameraYaw, &g_CameraPitch);
    }
    g_CameraEye = eye;
    return true;
}

// A track shot: the camera's traveller state goes into the shared object for one step.
// True when the step ran past the end of the track.
bool FlyTrack(int track, float dt)
{
    g_CamTracks.currentTrack = track;
    g_CamTracks.yaw = g_CameraYaw;
    g_CamTracks.pitch = g_CameraPitch;
    g_CamTracks.distance = g_CamTracks.cameraDistance;
    g_CamTracks.segment = g_CameraSegment;
    g_CamTracks.finished = 0;
    g_CamTracks.Update(dt);
    return g_CamTracks.finished != 0;
}

void TakeCameraFromTraveller()
{
    g_CamTracks.cameraDistance = g_CamTracks.distance;
    g_CameraSegment = g_CamTracks.segment;
    g_CameraYaw = g_CamTracks.yaw;
    g_CameraPitch = g_CamTracks.pitch;
    g_CameraEye = g_CamTracks.position;
}

} // namespace

float ForcedShotUnits(bool logOpen)
{
    if (!logOpen) return 0.0f;
    const char* value = std::getenv("VASTREL_TEST_SHOT_MS");
    const float ms = value != nullptr ? static_cast<float>(std::atof(value)) : 0.0f;
    return ms > 0.0f ? SceneUnits(ms) : 0.0f;
}

void StartCurrentShot()
{
    g_ShotTime = 0.0f;
    if (g_ShotCount == 0) {
        SetFixedCameraView();
        return;
    }
    const ShotEntry shot = g_ShotList[g_ShotPosition];
    if (shot.kind == ShotKind::Object) {
        MapInstance& instance = g_SceneMap.instances[shot.index];
        instance.segment = instance.startSegment;
        g_CamTracks.useTargets = 0;
        g_CamTracks.StartTrack(instance.track, instance.segment);
        g_CamTracks.useTargets = 1;
        instance.yaw = g_CamTracks.yaw;
        instance.pitch = g_CamTracks.pitch;
        instance.distance = 0.0f;
        instance.running = 1;
    } else {
        g_CamTracks.StartTrack(shot.index, 0);
        g_CameraYaw = g_CamTracks.yaw;
        g_CameraPitch = g_CamTracks.pitch;
        g_CamTracks.cameraDistance = 0.0f;
        g_CameraSegment = 0;
    }
}

void CutToNextShot(const DrawSnapshot& drawSnapshot)
{
    // Without a last picture really drawn into the fader's target there is nothing to fade
    // out: a plain cut.
    if (drawSnapshot()) {
        g_ScreenFader.UseSnapshot();
        g_ScreenFader.Restart();
    }
    if (++g_ShotPosition >= g_ShotCount) BuildShotList(g_CamTracks, g_SceneMap);
    StartCurrentShot();
}

void StepShot(float dt, float forcedShotUnits, const DrawSnapshot& drawSnapshot)
{
    g_ShotTime += dt;
    if (g_ShotCount == 0) return;
    const bool forcedCut = forcedShotUnits > 0.0f && g_ShotTime >= forcedShotUnits;
    const ShotEntry shot = g_ShotList[g_ShotPosition];
    if (shot.kind == ShotKind::Object) {
        if (!WatchInstance(shot.index) || forcedCut) CutToNextShot(drawSnapshot);
    } else {
        const bool ended = FlyTrack(shot.index, dt);
        if (ended || forcedCut) CutToNextShot(drawSnapshot);
        TakeCameraFromTraveller(); // also right after a cut: the new shot's start
    }
}
