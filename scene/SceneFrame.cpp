// The platform-free half of a scene frame: spray, caustics, water, the fade, the map, and the
// camera's view.
#include "scene/SceneFrame.h"

#include <cmath>

#include "render/RenderMath.h"
#include "scene/SceneGlobals.h"
#include "scene/SceneRandom.h"
#include "scene/fader/ScreenFader.h"
#include "scene/map/SceneMap.h"
#include "scene/particles/ParticleSystem.h"
#include "scene/shots/ShotDirector.h"

namespace {

constexpr float kUnitsPerMillisecond = 0.01f;
// In scene units: a burst every 200 ms.
constexpr float kSprayInterval = 2.0f;
constexpr int kParticlesPerBurst = 15;
// Bursts beyond this many in one frame would only overwrite the pool's 800 particles.
constexpr int kMaxBurstsPerFrame = kMaxParticles / kParticlesPerBurst + 1;
const D3DXVECTOR3 kFountain(-1652.2f, -959.2f, -1552.0f);
constexpr float kSprayLife = 30.0f;
// 30 ms a frame, so the 32 frames loop in 0.96 s.
constexpr float kCausticInterval = 0.3f;
constexpr float kBumpScale = 0.04f;

// Size runs from 1.5 to 3 and speed from 1 to 2. Three separate initialisers fix the order of the
// draws; as arguments of one call the compiler could choose it.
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
    // Each burst pays back one interval: a timer at 0.1 with dt 2.5 falls to -2.4, and two bursts
    // bring it to 1.6.
    for (int bursts = 0; g_SprayTimer < 0.0f && bursts < kMaxBurstsPerFrame; ++bursts) {
        g_SprayTimer += kSprayInterval;
        EmitSprayBurst();
    }
    // Still below zero only when the cap of 54 bursts ran out. fmod keeps the sign, so -3 gives -1
    // and then 1: the phase is kept and the missed bursts are dropped.
    if (g_SprayTimer < 0.0f) g_SprayTimer = std::fmod(g_SprayTimer, kSprayInterval) + kSprayInterval;
    g_FountainSpray.Update(dt);
}

void UpdateCaustics(float dt)
{
    g_CausticTimer += dt;
    // At most one full cycle a call, since 32 steps lead back to the same picture. From 0, a dt of
    // 0.7 steps twice and leaves 0.1.
    for (int frames = 0; g_CausticTimer > kCausticInterval && frames < kCausticFrameCount; ++frames) {
        g_CausticTimer -= kCausticInterval;
        if (++g_CausticFrame > kCausticFrameCount - 1) g_CausticFrame = 0;
    }
    if (g_CausticTimer > kCausticInterval) g_CausticTimer = std::fmod(g_CausticTimer, kCausticInterval);
}

bool CameraFinite()
{
    return std::isfinite(g_CameraEye.x) && std::isfinite(g_CameraEye.y) && std::isfinite(g_CameraEye.z) &&
           std::isfinite(g_CameraYaw) && std::isfinite(g_CameraPitch);
}

} // namespace

float SceneUnits(float elapsedMs) { return elapsedMs * kUnitsPerMillisecond; }

void AdvanceSceneFrame(float dt)
{
    UpdateSpray(dt);
    UpdateCaustics(dt);
    g_WaterTime += dt;
    g_BumpMatrix._11 = kBumpScale;
    g_BumpMatrix._12 = 0.0f;
    g_BumpMatrix._21 = 0.0f;
    g_BumpMatrix._22 = kBumpScale;
    // The fader only falls in this scene; a finished fade stays at 0.
    if (g_ScreenFader.rising == 0 && g_ScreenFader.alpha > 0.0f) g_ScreenFader.Update(dt);
    g_SceneMap.Update(dt);
}

D3DXMATRIX CameraViewMatrix()
{
    // Must come before the globals are read below, or the bad values would still reach this
    // matrix.
    if (!CameraFinite()) SetFixedCameraView();
    const float yaw = g_CameraYaw * kDegreesToRadians, pitch = g_CameraPitch * kDegreesToRadians;
    const D3DXVECTOR3 eye = g_CameraEye;
    // One unit from the eye: yaw 0 and pitch 0 look along +x, yaw 90 along +z, and a positive
    // pitch looks up.
    const D3DXVECTOR3 at(eye.x + std::cos(yaw) * std::cos(pitch), eye.y + std::sin(pitch),
                         eye.z + std::sin(yaw) * std::cos(pitch));
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMATRIX view;
    BuildLookAtMatrix(&view, &eye, &at, &up);
    return view;
}
