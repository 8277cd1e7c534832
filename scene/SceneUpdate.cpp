// One frame of the scene: spray, caustics, water, roads, the fade, the map, the current shot
// with its cut, and the view.
#include <cmath>
#include <cstdlib>

#include "render/DeviceGeometry.h"
#include "render/TextureManager.h"
#include "scene/SceneApp.h"
#include "scene/SceneGlobals.h"
#include "scene/SceneRandom.h"
#include "scene/fader/ScreenFader.h"
#include "scene/map/SceneMap.h"
#include "scene/particles/ParticleSystem.h"
#include "scene/roads/RoadManager.h"
#include "scene/shots/ShotDirector.h"
#include "scene/tracks/CamTracks.h"

namespace {

constexpr float kUnitsPerMillisecond = 0.01f; // the scene counts in units of 100 ms
constexpr float kSprayInterval = 2.0f;
constexpr int kParticlesPerBurst = 15;
// Bursts beyond this many in one frame would only overwrite the pool's 800 particles.
constexpr int kMaxBurstsPerFrame = kMaxParticles / kParticlesPerBurst + 1;
const D3DXVECTOR3 kFountain(-1652.2f, -959.2f, -1552.0f);
constexpr float kSprayLife = 30.0f;
constexpr float kCausticInterval = 0.3f;
constexpr float kBumpScale = 0.04f;

void EmitSprayBurst()
{
    for (int i = 0; i < kParticlesPerBurst; ++i) {
        const float r1 = SceneRandFraction(), r2 = SceneRandFraction(), r3 = SceneRandFraction();
        const float size = r1 * 1.5f + 1.5f;
        const float speed = (r2 * 0.5f + 0.5f) * 2.0f;
        const float heading = r3 * 360.0f * kDegreesToRadians;
        g_FountainSpray.Emit(kFountain.x, kFountain.y, kFountain.z, 0.45f * std::cos(heading), 0.5f,
                             0.45f * std::sin(heading), speed, size, size * 1.95f, kSprayLife, 255.0f,
                             kSprayLife * 0.45f);
    }
}

void UpdateSpray(float dt)
{
    g_SprayTimer -= dt;
    for (int bursts = 0; g_SprayTimer < 0.0f && bursts < kMaxBurstsPerFrame; ++bursts) {
        g_SprayTimer += kSprayInterval;
        EmitSprayBurst();
    }
    if (g_SprayTimer < 0.0f) g_SprayTimer = std::fmod(g_SprayTimer, kSprayInterval) + kSprayInterval;
    g_FountainSpray.Update(dt);
}

void UpdateCaustics(float dt)
{
    g_CausticTimer += dt;
    for (int frames = 0; g_CausticTimer > kCausticInterval && frames < kCausticFrameCount; ++frames) {
        g_CausticTimer -= kCausticInterval;
        if (++g_CausticFrame > kCausticFrameCount - 1) g_CausticFrame = 0;
    }
    if (g_CausticTimer > kCausticInterval) g_CausticTimer = std::fmod(g_CausticTimer, kCausticInterval);
}

// Test seam, read only while the log is on: VASTREL_TEST_SHOT_MS ends every shot after that
// many milliseconds, so a test sees a cut without waiting for a whole track.
float ForcedShotUnits(bool logOpen)
{
    if (!logOpen) return 0.0f;
    const char* value = std::getenv("VASTREL_TEST_SHOT_MS");
    const float ms = value != nullptr ? static_cast<float>(std::atof(value)) : 0.0f;
    return ms > 0.0f ? ms * kUnitsPerMillisecond : 0.0f;
}

float g_ShotTime = 0.0f; // units since the current shot started, for the seam

bool CameraFinite()
{
    return std::isfinite(g_CameraEye.x) && std::isfinite(g_CameraEye.y) && std::isfinite(g_CameraEye.z) &&
           std::isfinite(g_CameraYaw) && std::isfinite(g_CameraPitch);
}

void SetView(IDirect3DDevice8* device)
{
    if (!CameraFinite()) SetFixedCameraView();
    const float yaw = g_CameraYaw * kDegreesToRadians, pitch = g_CameraPitch * kDegreesToRadians;
    const D3DXVECTOR3 eye = g_CameraEye;
    const D3DXVECTOR3 at(eye.x + std::cos(yaw) * std::cos(pitch), eye.y + std::sin(pitch),
                         eye.z + std::sin(yaw) * std::cos(pitch));
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DMATRIX view;
    BuildLookAtMatrix(&view, &eye, &at, &up);
    device->SetTransform(D3DTS_VIEW, &view);
    ExtractFrustumPlanes(device, g_FrustumPlanes);
}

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

HRESULT SceneApp::UpdateFrame(IDirect3DDevice8* device, float elapsedMs)
{
    static const float forcedShotUnits = ForcedShotUnits(log.IsOpen());
    g_TextureManager.Animate(elapsedMs);
    const float dt = elapsedMs * kUnitsPerMillisecond;

    UpdateSpray(dt);
    UpdateCaustics(dt);
    g_WaterTime += dt;
    g_BumpMatrix._11 = kBumpScale;
    g_BumpMatrix._12 = 0.0f;
    g_BumpMatrix._21 = 0.0f;
    g_BumpMatrix._22 = kBumpScale;
    g_RoadManager.Update(dt);
    if (g_ScreenFader.rising == 0 && g_ScreenFader.alpha > 0.0f) g_ScreenFader.Update(dt);
    g_SceneMap.Update(dt);

    g_ShotTime += dt;
    const bool forcedCut = forcedShotUnits > 0.0f && g_ShotTime >= forcedShotUnits;
    if (g_ShotCount > 0) {
        const ShotEntry shot = g_ShotList[g_ShotPosition];
        if (shot.kind == ShotKind::Object) {
            if (!WatchInstance(shot.index) || forcedCut) NextShot(device);
        } else {
            const bool ended = FlyTrack(shot.index, dt);
            if (ended || forcedCut) NextShot(device);
            TakeCameraFromTraveller(); // also right after a cut: the new shot's start
        }
    }
    SetView(device);
    return 0;
}

void SceneApp::StartShot()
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

void SceneApp::NextShot(IDirect3DDevice8* device)
{
    // Without a last picture really drawn into the fader's target there is nothing to fade
    // out: a plain cut.
    if (SnapshotRender(device)) {
        g_ScreenFader.UseSnapshot();
        g_ScreenFader.Restart();
    }
    if (++g_ShotPosition >= g_ShotCount) BuildShotList(g_CamTracks, g_SceneMap);
    StartShot();
}
