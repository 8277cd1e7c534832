// One frame of the scene on the device: the texture animation, the road lights, the
// platform-free frame (SceneFrame.cpp) and the shot (shots/ShotRun.cpp), then the view.
#include "render/DeviceGeometry.h"
#include "render/RenderMath.h"
#include "render/TextureManager.h"
#include "scene/SceneApp.h"
#include "scene/SceneFrame.h"
#include "scene/roads/RoadManager.h"
#include "scene/shots/ShotRun.h"

HRESULT SceneApp::UpdateFrame(IDirect3DDevice8* device, float elapsedMs)
{
    static const float forcedShotUnits = ForcedShotUnits(log.IsOpen());
    g_TextureManager.Animate(elapsedMs);
    const float dt = SceneUnits(elapsedMs);
    // The road lights touch only their own buffers: their place in the frame changes nothing.
    g_RoadManager.Update(dt);
    AdvanceSceneFrame(dt);
    StepShot(dt, forcedShotUnits, [this, device] { return SnapshotRender(device); });

    const D3DXMATRIX view = CameraViewMatrix();
    device->SetTransform(D3DTS_VIEW, &view);
    ExtractFrustumPlanes(device, g_FrustumPlanes);
    return 0;
}

void SceneApp::StartShot() { StartCurrentShot(); }

void SceneApp::NextShot(IDirect3DDevice8* device)
{
    CutToNextShot([this, device] { return SnapshotRender(device); });
}
