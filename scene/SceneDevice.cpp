// The device state of the scene (fog, texture stages, material, light, projection, the water
// quality) and its default-pool objects around a device Reset.
#include <cmath>

#include "scene/SceneApp.h"
#include "scene/SceneDevicePool.h"
#include "scene/SceneGlobals.h"
#include "d3dx/D3dxTexture.h"
#include "scene/fader/ScreenFader.h"

namespace {

constexpr float kFogEnd = 2200.0f;
constexpr DWORD kFogColour = 0xFFA0A0A0;
// With the GREATEREQUAL test set below, pixels of alpha 48 and up pass and 47 and down are dropped
// wherever alpha testing is on.
constexpr DWORD kAlphaReference = 48;
constexpr float kHorizontalViewAngle = 0.9424778f; // 54 degrees
constexpr float kVerticalViewAngle = 0.7679449f;   // 44 degrees
constexpr float kNearPlane = 0.05f;
constexpr float kFarPlane = 1000.0f;

// Keeps CreateSceneDefaultPool idle until CreateReflectionTarget has run once. It is not cleared
// on release, so the objects come back after a Reset.
bool g_DefaultPoolMade = false; // loading has made the objects once

void SetFilterAndWrap(IDirect3DDevice8* device, DWORD stage)
{
    device->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(stage, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(stage, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetTextureStageState(stage, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
}

void SetStates(IDirect3DDevice8* device)
{
    // Both stages read texture coordinate set 0, so a second texture needs no coordinates of its
    // own.
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    device->SetRenderState(D3DRS_FOGSTART, FloatToDword(0.0f));
    device->SetRenderState(D3DRS_FOGEND, FloatToDword(kFogEnd));
    device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
    // Fog is computed per pixel from depth, with vertex fog off. It thickens evenly from 0 to
    // 2200, so at depth 1000 a pixel keeps about (2200 - 1000) / 2200 = 55% of its own colour.
    device->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    device->SetRenderState(D3DRS_FOGCOLOR, kFogColour);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetRenderState(D3DRS_ALPHAREF, kAlphaReference);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    SetFilterAndWrap(device, 0);
    SetFilterAndWrap(device, 1);
    device->SetRenderState(D3DRS_DITHERENABLE, TRUE);
    // Normals are brought back to unit length after the transform, so a scaled world matrix does
    // not change the lighting.
    device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
}

void SetMaterialAndLight(IDirect3DDevice8* device)
{
    D3DMATERIAL8 material = {};
    material.Diffuse = {0.95f, 0.95f, 0.95f, 1.0f};
    material.Ambient = {0.45f, 0.45f, 0.45f, 1.0f};
    material.Specular = {0.8f, 0.8f, 0.8f, 1.0f};
    material.Power = 25.0f;
    device->SetMaterial(&material);

    // Zeroed first; range and attenuation may stay 0 because a directional light does not use
    // them.
    D3DLIGHT8 light = {};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {0.65f, 0.65f, 0.75f, 0.0f};
    light.Specular = {0.95f, 0.95f, 0.95f, 0.0f};
    light.Ambient = {0.45f, 0.45f, 0.55f, 0.0f};
    // The way the light travels, mostly towards +x and down. Direct3D does not need it at unit
    // length, only not zero.
    light.Direction = {0.55f, -0.65f, 0.05f};
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
}

void SetTransforms(IDirect3DDevice8* device)
{
    D3DMATRIX identity = {};
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    device->SetTransform(D3DTS_WORLD, &identity);
    // _44 keeps the identity's 1, as the frame's projection does.
    D3DMATRIX projection = identity;
    // The scales come from two fixed angles, about 1.96 across and 2.48 up, so the picture's
    // proportions do not follow the back buffer's size.
    projection._11 = 1.0f / std::tan(kHorizontalViewAngle / 2.0f);
    projection._22 = 1.0f / std::tan(kVerticalViewAngle / 2.0f);
    // Row vectors: clip z is 0 at depth 0.05 and 1000 at depth 1000. Clip w is depth + 1 through
    // _34 and the kept _44, so depth 1000 lands at 1000 / 1001, just under 1.
    projection._33 = kFarPlane / (kFarPlane - kNearPlane);
    projection._34 = 1.0f;
    projection._43 = -kNearPlane * kFarPlane / (kFarPlane - kNearPlane);
    device->SetTransform(D3DTS_PROJECTION, &projection);
}

template <typename Resource>
void ReleaseIfMade(Resource*& resource)
{
    // Clearing the pointer makes a repeated release harmless and tells CreateReflectionTarget that
    // the object has to be made again.
    if (resource != nullptr) resource->Release();
    resource = nullptr;
}

} // namespace

// Sets the whole fixed state from scratch, since a Reset returns the device to its defaults. The
// order matters: the helpers switch depth testing and lighting on, and the last lines switch them
// off again.
HRESULT SceneApp::InitD3DDevice(IDirect3DDevice8* device)
{
    D3DCAPS8 caps = {};
    // Starts at 1 and drops to 0 if the capabilities cannot be read, vertex shaders are below 1.1
    // or environment bump mapping is missing.
    g_WaterQuality = 1;
    if (deviceList.d3d == nullptr || FAILED(deviceList.d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps))) {
        g_WaterQuality = 0;
    } else {
        if (caps.VertexShaderVersion < D3DVS_VERSION(1, 1)) g_WaterQuality = 0;
        if ((caps.TextureOpCaps & D3DTEXOPCAPS_BUMPENVMAP) == 0) g_WaterQuality = 0;
    }
    SetStates(device);
    SetMaterialAndLight(device);
    SetTransforms(device);
    // SetStates reached only stages 0 and 1; this gives stages 2 and 3 linear filtering as well.
    for (DWORD stage = 0; stage < 4; ++stage) {
        device->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    }
    // Drawing starts with depth testing, culling and lighting off, so code that needs one of them
    // has to turn it on.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);

    // After a Reset: the targets released before it come back in the formats the device
    // really has (the safe-mode retry may have changed them).
    CreateSceneDefaultPool(device, presentParams.BackBufferFormat, presentParams.AutoDepthStencilFormat);
    return 0;
}

void CreateReflectionTarget(IDirect3DDevice8* device, D3DFORMAT format, D3DFORMAT depthFormat)
{
    // Set even if creation fails below, so a later Reset tries again.
    g_DefaultPoolMade = true;
    // Texture and depth surface are checked separately: one that exists is kept, and only a
    // missing one is made. A failure leaves its pointer null for the next call.
    if (g_ReflectionTexture == nullptr &&
        FAILED(D3DXCreateTexture(device, kReflectionTextureSize, kReflectionTextureSize, 1, D3DUSAGE_RENDERTARGET,
                                 format, D3DPOOL_DEFAULT, &g_ReflectionTexture))) {
        g_ReflectionTexture = nullptr;
    }
    if (g_ReflectionDepth == nullptr &&
        FAILED(device->CreateDepthStencilSurface(kReflectionTextureSize, kReflectionTextureSize, depthFormat,
                                                 D3DMULTISAMPLE_NONE, &g_ReflectionDepth))) {
        g_ReflectionDepth = nullptr;
    }
}

void CreateSceneDefaultPool(IDirect3DDevice8* device, D3DFORMAT format, D3DFORMAT depthFormat)
{
    if (!g_DefaultPoolMade) return;
    CreateReflectionTarget(device, format, depthFormat);
    g_ScreenFader.CreateDeviceObjects(device, format, depthFormat, kFaderTextureSize);
}

// Must run before a Reset, which fails while default-pool objects are held. InitD3DDevice makes
// them again afterwards through CreateSceneDefaultPool.
void ReleaseSceneDefaultPool()
{
    // The snapshot goes with the fader's texture: a fade that was running ends.
    g_ScreenFader.alpha = 0.0f;
    ReleaseIfMade(g_ReflectionTexture);
    ReleaseIfMade(g_ReflectionDepth);
    g_ScreenFader.ReleaseDeviceObjects();
}
