// Drawing the town: the sky, the map, its reflection in the water, the water with its
// caustics, the spray and the road lights, then the fade and the overlay.
#include <windows.h>

#include <d3d8.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstring>

#include "frame/ProcessUptime.h"
#include "render/RenderMath.h"
#include "render/DeviceGeometry.h"
#include "render/TextureManager.h"
#include "scene/SceneApp.h"
#include "scene/SceneGlobals.h"
#include "scene/fader/ScreenFader.h"
#include "scene/map/SceneMap.h"
#include "scene/particles/ParticleSystem.h"
#include "scene/roads/RoadManager.h"
#include "scene/shots/ShotDirector.h"
#include "scene/sky/SkyBox.h"
#include "scene/water/WaterConstants.h"

namespace {

constexpr D3DCOLOR kFrameClearColour = 0xFF0000FF;
constexpr D3DCOLOR kSceneClearColour = 0xFF000000;
constexpr D3DCOLOR kMapAmbient = 0xFF7D7D7D;
constexpr DWORD kSceneAlphaRef = 48;
constexpr uint8_t kReflectionDarkBlue = 20;
constexpr float kReflectionDarkAlpha = 125.0f;

// The passes a benchmark may leave out to measure what each costs.
enum ScenePass : unsigned {
    kPassReflection = 1u << 0,
    kPassMap = 1u << 1,
    kPassWater = 1u << 2,
    kPassSpray = 1u << 3,
    kPassRoads = 1u << 4,
    kPassFade = 1u << 5,
};

// Benchmark seam, read once and only while the log is on (VASTREL_SAVER_LOG=1): with
// VASTREL_BENCH_PASSES=1 the saver prints the time from its process's start to its first
// scene frame ("first_frame_ms=N"), then leaves out one pass at a time for a second, each such
// second between two with every pass, and prints each second's frame rate with the pass it
// left out ("fps=F skipped=NAME"): a pass's cost is read against the seconds on both sides of
// it, of nearly the same flight. The product never sets it.
struct BenchCycleStep {
    const char* name;
    unsigned skipped;
};
constexpr BenchCycleStep kBenchCycle[] = {{"none", 0}, {"reflection", kPassReflection}, {"none", 0},
                                          {"map", kPassMap}, {"none", 0}, {"water", kPassWater},
                                          {"none", 0}, {"spray", kPassSpray}, {"none", 0},
                                          {"roads", kPassRoads}, {"none", 0}, {"fade", kPassFade}};
constexpr int kBenchCycleLength = sizeof kBenchCycle / sizeof kBenchCycle[0];
constexpr DWORD kBenchSampleMs = 1000;

bool BenchRequested(bool logOpen) {
    static const bool requested = [logOpen] {
        char value[4];
        return logOpen && GetEnvironmentVariableA("VASTREL_BENCH_PASSES", value, sizeof value) == 1 &&
               value[0] == '1';
    }();
    return requested;
}

int g_BenchStep = 0; // the pass left out now, an index into kBenchCycle

bool PassEnabled(bool logOpen, unsigned pass) {
    return !BenchRequested(logOpen) || (kBenchCycle[g_BenchStep].skipped & pass) == 0;
}

// Counts a frame; once a second prints the rate and moves on to the next pass to leave out.
// stdout of a GUI program is fully buffered: each line is flushed for the reader.
void BenchFrameDone() {
    static bool firstFramePrinted = false;
    if (!firstFramePrinted) {
        std::printf("first_frame_ms=%lu\n", static_cast<unsigned long>(MillisecondsSinceProcessStart()));
        std::fflush(stdout);
        firstFramePrinted = true;
    }
    static DWORD sampleStart = timeGetTime();
    static int frames = 0;
    ++frames;
    const DWORD now = timeGetTime();
    const DWORD elapsed = now - sampleStart;
    if (elapsed < kBenchSampleMs) return;
    std::printf("fps=%.2f skipped=%s\n", 1000.0 * frames / elapsed, kBenchCycle[g_BenchStep].name);
    std::fflush(stdout);
    frames = 0;
    sampleStart = now;
    g_BenchStep = (g_BenchStep + 1) % kBenchCycleLength;
}

void SetStage1Modulate(IDirect3DDevice8* device, DWORD op) {
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, op);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
}

void SetStage0AlphaModulate(IDirect3DDevice8* device) {
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}

void SetViewAndPlanes(IDirect3DDevice8* device, const D3DXMATRIX& view) {
    device->SetTransform(D3DTS_VIEW, &view);
    ExtractFrustumPlanes(device, g_FrustumPlanes);
}

// The render target and depth surface in use, put back and released by Restore.
struct SavedTarget {
    IDirect3DSurface8* colour = nullptr;
    IDirect3DSurface8* depth = nullptr;

    void Fetch(IDirect3DDevice8* device) {
        device->GetRenderTarget(&colour);
        device->GetDepthStencilSurface(&depth);
    }
    void Restore(IDirect3DDevice8* device) {
        device->SetRenderTarget(colour, depth);
        if (colour) colour->Release();
        if (depth) depth->Release();
        colour = depth = nullptr;
    }
};

// Makes level 0 of texture the render target with depth; false (nothing changed) when either
// is missing or the device refuses them, and the pass is then left out.
bool BeginTargetPass(IDirect3DDevice8* device, IDirect3DTexture8* texture, IDirect3DSurface8* depth,
                     SavedTarget* saved) {
    if (!texture || !depth) return false;
    IDirect3DSurface8* level = nullptr;
    if (FAILED(texture->GetSurfaceLevel(0, &level)) || !level) return false;
    saved->Fetch(device);
    const HRESULT set = device->SetRenderTarget(level, depth);
    level->Release();
    if (FAILED(set)) {
        saved->Restore(device);
        return false;
    }
    return true;
}

void LoadWaterConstants(IDirect3DDevice8* device) {
    D3DXMATRIX view, projection;
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    const WaterConstants c =
        ComputeWaterConstants(g_WaterQuality, g_WaterModel.world, view, projection, g_WaterTime);
    device->SetVertexShaderConstant(kWaterConstantMapping, c.mappingX, 1);
    device->SetVertexShaderConstant(kWaterConstantMapping + 1, c.mappingY, 1);
    device->SetVertexShaderConstant(kWaterConstantFogRows, c.fogRows, 4);
    device->SetVertexShaderConstant(kWaterConstantFogRange, c.fogRange, 1);
    device->SetVertexShaderConstant(kWaterConstantSpare, c.spare, 1);
    device->SetVertexShaderConstant(kWaterConstantTransform, c.transform, 4);
    device->SetVertexShaderConstant(kWaterConstantScroll, c.scroll, 1);
}

void RenderWater(IDirect3DDevice8* device) {
    g_TextureManager.SetTexture(0, g_CausticTextures[g_CausticFrame & (kCausticFrameCount - 1)]);
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    if (g_WaterQuality == 1) {
        // The caustic frame is a bump map that shifts the reflection lookup.
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_BUMPENVMAP);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
        device->SetTextureStageState(0, D3DTSS_BUMPENVMAT00, FloatToDword(g_BumpMatrix._11));
        device->SetTextureStageState(0, D3DTSS_BUMPENVMAT01, FloatToDword(g_BumpMatrix._12));
        device->SetTextureStageState(0, D3DTSS_BUMPENVMAT10, FloatToDword(g_BumpMatrix._21));
        device->SetTextureStageState(0, D3DTSS_BUMPENVMAT11, FloatToDword(g_BumpMatrix._22));
    }
    device->SetTexture(1, g_ReflectionTexture);
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    if (g_WaterQuality == 1) {
        device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    }
    LoadWaterConstants(device);
    g_WaterModel.texturesOn = 0;
    g_WaterModel.vertexShader = g_WaterShader;
    g_WaterModel.Render(device);

    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTexture(1, nullptr);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    SetStage0AlphaModulate(device);
}

} // namespace

HRESULT SceneApp::Render(IDirect3DDevice8* device) {
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kFrameClearColour, 1.0f, 0);
    RenderScene(device);
    // Alpha blending is still on from the end of RenderScene.
    if (g_ScreenFader.alpha != 0.0f && PassEnabled(log.IsOpen(), kPassFade)) g_ScreenFader.Render(device);
    DrawHud(device);
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    if (BenchRequested(log.IsOpen())) BenchFrameDone();
    return 0;
}

void SceneApp::RenderScene(IDirect3DDevice8* device) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kSceneClearColour, 1.0f, 0);

    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    g_SkyBox.Render(device, 0);

    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_AMBIENT, kMapAmbient);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    // The models' light maps double the brightness.
    SetStage1Modulate(device, D3DTOP_MODULATE2X);
    if (PassEnabled(log.IsOpen(), kPassMap)) g_SceneMap.Render(device, 0);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    SetStage1Modulate(device, D3DTOP_MODULATE);

    if (PassEnabled(log.IsOpen(), kPassReflection)) RenderReflection(device);
    if (PassEnabled(log.IsOpen(), kPassWater)) RenderWater(device);

    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // With the source blend SRCALPHA the darkening pass left: additive light.
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    if (PassEnabled(log.IsOpen(), kPassSpray)) g_FountainSpray.Render(g_CameraYaw, g_CameraPitch, device);
    if (PassEnabled(log.IsOpen(), kPassRoads)) g_RoadManager.Render(device);

    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
}

void SceneApp::RenderReflection(IDirect3DDevice8* device) {
    // Without its target the water shows no mirrored town, and nothing else changes.
    SavedTarget saved;
    if (!BeginTargetPass(device, g_ReflectionTexture, g_ReflectionDepth, &saved)) return;
    // The sky covers every pixel: only depth needs clearing.
    device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, kSceneClearColour, 1.0f, 0);
    // The mirror reverses the winding.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    D3DXMATRIX view;
    device->GetTransform(D3DTS_VIEW, &view);
    const D3DXMATRIX mirrored = MirroredView(view, g_WaterLevel);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);

    const D3DXMATRIX skyView = SkyView(mirrored);
    device->SetTransform(D3DTS_VIEW, &skyView);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetVertexShader(kSceneVertexFvf);
    g_SkyBox.Render(device, 0);

    device->SetVertexShader(kSceneVertexFvf);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    // The map is culled against the mirrored view.
    SetViewAndPlanes(device, mirrored);
    SetStage1Modulate(device, D3DTOP_MODULATE2X);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    g_SceneMap.Render(device, 0);

    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    SetStage1Modulate(device, D3DTOP_MODULATE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    SetStage0AlphaModulate(device);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHAREF, kSceneAlphaRef);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    SetViewAndPlanes(device, view);

    // Darkened with the fader's quad, dark blue and without its texture.
    ScreenFader& fader = g_ScreenFader;
    fader.red = 0;
    fader.green = 0;
    fader.blue = kReflectionDarkBlue;
    fader.useTexture = 0;
    const float alpha = fader.alpha;
    fader.alpha = kReflectionDarkAlpha;
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    fader.Render(device);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    fader.alpha = alpha;
    fader.red = fader.green = fader.blue = 255;
    fader.useTexture = 1;

    saved.Restore(device);
}

bool SceneApp::SnapshotRender(IDirect3DDevice8* device) {
    device->BeginScene();
    SavedTarget saved;
    const bool drawn = BeginTargetPass(device, g_ScreenFader.texture, g_ScreenFader.depth, &saved);
    if (drawn) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kSceneClearColour, 1.0f, 0);
        RenderScene(device);
        saved.Restore(device);
    }
    device->EndScene();
    return drawn;
}
