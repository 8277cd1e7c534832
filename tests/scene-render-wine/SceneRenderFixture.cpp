/*
 * Draws the saver's scene on a small shared test device and gives tests the means to predict and
 * read back its pixels. Suite setup ties the global app, buffer pool and texture manager to that
 * device, loads the scene once and then puts a flat water sheet in place; before each test the
 * transforms, render states, caustic set and water clock return to fixed values. The view that is
 * set on the device is also kept in the fixture, so a predicted pixel and the drawn one come from
 * the same matrix. Suite teardown lets go of the scene's resources before the base class ends the
 * device.
 */
#include "SceneRenderFixture.h"

#include <cstdlib>
#include <cstring>

#include "render/BufferPool.h"
#include "render/DeviceGeometry.h"
#include "render/EmdWriter.h"
#include "render/RenderMath.h"
#include "render/TextureManager.h"
#include "scene/SceneApp.h"
#include "scene/SceneGlobals.h"
#include "scene/fader/ScreenFader.h"
#include "scene/sky/SkyBox.h"
#include "tests/scene-map/SceneProjection.h"

using scene_render_media::kLevel;

namespace {

// Stands in as the texture manager's warning handler, so a warning passed to it has no effect on
// the run.
void IgnoreWarning(HWND, const char*, const char*) {}

// A square of cells x cells quads from (-1, -1) to (1, 1) in the z = 0 plane: the water shader
// maps the reflection per vertex, so the sheet needs vertices all over it.
emd::Object Grid(const std::string& name, int cells) {
    emd::Object object;
    object.name = name;
    // Both loops include the far edge, giving (cells + 1) squared vertices stored row by row: 33 x
    // 33 = 1089 for 32 cells. The index arithmetic below relies on this order.
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const float x = -1.0f + 2.0f * i / cells, y = -1.0f + 2.0f * j / cells;
            emd::Vertex v = {{x, y, 0.0f}, {}, {{{0.0f, 0.0f, -1.0f}, {}}}, {}};
            v.sets.push_back({{{static_cast<float>(i) / cells, static_cast<float>(j) / cells}}});
            object.vertices.push_back(v);
        }
    }
    emd::Group group;
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            // The corners are a and b on row j, c and d above them on row j + 1. With 32 cells, i
            // = 0 and j = 1 give a = 33, b = 34, c = 66, d = 67. The two triangles share the edge
            // b-c and wind the same way.
            const uint32_t a = j * (cells + 1) + i, b = a + 1, c = a + cells + 1, d = c + 1;
            group.positions.push_back({a, c, b});
            group.positions.push_back({b, c, d});
        }
    }
    // Each vertex carries one normal and one texture coordinate, so index 0 serves every corner;
    // both lists need one triple per triangle, matching the positions.
    group.normals.assign(group.positions.size(), {0, 0, 0});
    group.sets = {std::vector<emd::Triple>(group.positions.size(), {0, 0, 0})};
    object.groups.push_back(group);
    return object;
}

// A 40 x 40 sheet lying in the water plane, all of it ahead of the camera, in place of the
// town's water mesh.
void LoadWater() {
    emd::Mesh mesh;
    mesh.objects = {Grid("water", 32)};
    const std::vector<uint8_t> bytes = emd::Write(mesh);
    void* block = std::malloc(bytes.size());
    std::memcpy(block, bytes.data(), bytes.size());
    ASSERT_EQ(S_OK, g_WaterModel.Load("", block, bytes.size()));
    g_WaterModel.frustumCulling = 0;
    // The grid is 2 units high, so fitting it to 40 scales it by 20.
    g_WaterModel.FitHeight(40.0f);
    // With row vectors this sends (x, y, z) to (x, -z, y), which also turns the grid's normal from
    // (0, 0, -1) to (0, 1, 0), pointing up out of the water.
    const D3DXMATRIX flat(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1); // y onto z
    g_WaterModel.SetRotationMatrix(flat);
    // Centred 25 ahead with a half-size of 20, the sheet runs from z = 5 to z = 45.
    g_WaterModel.SetPosition(0.0f, kLevel, 25.0f);
}

} // namespace

// Drops the top byte, so 0xFF82000A and 0x0082000A both give (130, 0, 10).
Rgb Channels(DWORD pixel) {
    return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
            static_cast<int>(pixel & 0xFF)};
}

bool Near(const Rgb& pixel, const Rgb& expected, int tolerance) {
    return std::abs(pixel.r - expected.r) <= tolerance && std::abs(pixel.g - expected.g) <= tolerance &&
           std::abs(pixel.b - expected.b) <= tolerance;
}

std::ostream& operator<<(std::ostream& out, const Rgb& pixel) {
    return out << "(" << pixel.r << ", " << pixel.g << ", " << pixel.b << ")";
}

D3DXMATRIX LookFrom(const D3DXVECTOR3& eye, const D3DXVECTOR3& at) {
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMATRIX result;
    BuildLookAtMatrix(&result, &eye, &at, &up);
    return result;
}

D3DXMATRIX CameraView() {
    return LookFrom(D3DXVECTOR3(0.0f, kLevel + 3.0f, 0.0f), D3DXVECTOR3(0.0f, kLevel + 1.0f, 10.0f));
}

// The point must lie in front of the camera and inside the view: a zero w or a negative coordinate
// has no valid conversion to UINT.
void ScreenPoint(const D3DXVECTOR3& p, const D3DXMATRIX& view, UINT width, UINT height, UINT* x, UINT* y) {
    D3DXMATRIX viewProjection;
    const D3DXMATRIX projection = SceneProjection();
    D3DXMatrixMultiply(&viewProjection, &view, &projection);
    float clip[4];
    // Multiplies the point as a row vector with an implied w of 1.
    for (int c = 0; c < 4; ++c)
        clip[c] = p.x * viewProjection.m[0][c] + p.y * viewProjection.m[1][c] + p.z * viewProjection.m[2][c] +
                  viewProjection.m[3][c];
    *x = static_cast<UINT>((clip[0] / clip[3] + 1.0f) * 0.5f * width);
    *y = static_cast<UINT>((1.0f - clip[1] / clip[3]) * 0.5f * height);
}

IDirect3DSurface8* SceneRenderTest::backBufferDepth = nullptr;

void SceneRenderTest::SetUpTestSuite() {
    DeviceSuite::SetUpTestSuite();
    IDirect3DDevice8* device = display.device;
    // Without a device nothing is loaded; teardown makes the same check before it releases the
    // app's objects.
    if (!device) return;
    g_App.deviceList.d3d = display.d3d;
    g_App.presentParams.BackBufferFormat = display.backBufferFormat;
    g_App.presentParams.AutoDepthStencilFormat = kDepthFormat;
    // The clock and frame counter are not part of these pictures.
    g_App.settings.ShowTime = 0;
    g_App.settings.ShowFPS = 0;
    // The pool is bound with the 64 x 64 back buffer, smaller than the reflection target, as
    // a test window smaller than 512 is: the darkening pass must still cover the target.
    g_BufferPool.Init(device, display.window);
    // The suite keeps this reference until TearDownTestSuite releases it.
    backBufferDepth = display.AttachDepthBuffer(kDepthFormat);
    g_TextureManager.Init(display.d3d, device, display.backBufferFormat, display.window);
    g_TextureManager.SetWarningHandler(IgnoreWarning);

    g_App.InitD3DDevice(device);
    g_App.LoadScene(device);
    g_App.LoadTextures(device);
    // Must follow LoadScene, so that the test's sheet is the mesh left in g_WaterModel.
    LoadWater();
}

void SceneRenderTest::TearDownTestSuite() {
    // Default-pool resources belong to the device and have to go while it still exists, hence
    // before the base teardown.
    if (display.device) g_App.ReleaseDefaultPoolObjects();
    if (backBufferDepth) backBufferDepth->Release();
    backBufferDepth = nullptr;
    g_TextureManager.ReleaseAll();
    g_App.deviceList.d3d = nullptr; // the suite's device owns it
    DeviceSuite::TearDownTestSuite();
}

void SceneRenderTest::SetUp() {
    DeviceSuite::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so the check here stops
    // the device from being used after it failed.
    if (HasFatalFailure()) return;
    IDirect3DDevice8* device = display.device;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_WORLD, &identity);
    const D3DXMATRIX projection = SceneProjection();
    device->SetTransform(D3DTS_PROJECTION, &projection);
    // Comes after the projection is set, because the frustum planes are extracted from the
    // device's transforms.
    SetView(CameraView());
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // Point sampling keeps neighbouring texels from blending into the colours the tests compare.
    for (DWORD stage = 0; stage < 2; ++stage) {
        device->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTEXF_POINT);
        device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    }
    g_SkyBox.skyCount = 0; // turned on by the tests of the sky
    g_ScreenFader.alpha = 0.0f;
    LoadCausticSet(0);
    g_CausticFrame = 0;
    g_WaterTime = 0.0f;
}

void SceneRenderTest::SetView(const D3DXMATRIX& newView) {
    view = newView;
    display.device->SetTransform(D3DTS_VIEW, &view);
    ExtractFrustumPlanes(display.device, g_FrustumPlanes);
}

void SceneRenderTest::LoadCausticSet(uint8_t quality) {
    // The quality has to be set first, as LoadTextures picks the caustic frames by it.
    g_WaterQuality = quality;
    g_App.LoadTextures(display.device);
}

void SceneRenderTest::DrawScene() {
    display.device->BeginScene();
    g_App.RenderScene(display.device);
    display.device->EndScene();
}

void SceneRenderTest::PaintReflection(D3DCOLOR colour) {
    IDirect3DDevice8* device = display.device;
    IDirect3DSurface8 *saved = nullptr, *savedDepth = nullptr, *level = nullptr;
    // Both getters add a reference, balanced by the releases at the end.
    device->GetRenderTarget(&saved);
    device->GetDepthStencilSurface(&savedDepth);
    ASSERT_EQ(S_OK, g_ReflectionTexture->GetSurfaceLevel(0, &level));
    // The reflection's own depth surface is bound with it, since Direct3D 8 wants a depth buffer
    // at least as large as the target and the back buffer's is only 64 x 64.
    device->SetRenderTarget(level, g_ReflectionDepth);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
    device->SetRenderTarget(saved, savedDepth);
    level->Release();
    saved->Release();
    savedDepth->Release();
}

std::vector<DWORD> SceneRenderTest::ReadTexels(IDirect3DTexture8* texture, int side) {
    std::vector<DWORD> texels;
    IDirect3DDevice8* device = display.device;
    IDirect3DSurface8 *level = nullptr, *copy = nullptr;
    if (!texture || FAILED(texture->GetSurfaceLevel(0, &level))) return texels;
    // The texture's surface cannot be locked directly, so it is copied to a system-memory surface,
    // which must share its format for CopyRects. The rows are then read as 32-bit pixels.
    if (SUCCEEDED(device->CreateImageSurface(side, side, display.backBufferFormat, &copy)) &&
        SUCCEEDED(device->CopyRects(level, nullptr, 0, copy, nullptr))) {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            for (int y = 0; y < side; ++y) {
                // Rows are stepped by Pitch, which may exceed side * 4 bytes; the result is
                // packed, so texel (x, y) sits at y * side + x.
                const DWORD* row =
                    reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
                for (int x = 0; x < side; ++x) texels.push_back(row[x] & 0x00FFFFFF);
            }
            copy->UnlockRect();
        }
    }
    if (copy) copy->Release();
    level->Release();
    return texels;
}

bool SceneRenderTest::SameRenderTargetAsBackBuffer() {
    IDirect3DSurface8 *target = nullptr, *back = nullptr;
    display.device->GetRenderTarget(&target);
    display.device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
    // Compares surface pointers while both references are held; the releases come after.
    const bool same = target == back;
    if (target) target->Release();
    if (back) back->Release();
    return same;
}

DWORD SceneRenderTest::RenderState(D3DRENDERSTATETYPE state) {
    // This preset comes back if the device does not write a value, so a failed query does not pass
    // for a real state.
    DWORD value = 0xDEADBEEF;
    display.device->GetRenderState(state, &value);
    return value;
}

DWORD SceneRenderTest::StageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state) {
    DWORD value = 0xDEADBEEF;
    display.device->GetTextureStageState(stage, state, &value);
    return value;
}
