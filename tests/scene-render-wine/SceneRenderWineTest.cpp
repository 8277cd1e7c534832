// The scene's drawing on a real device: the reflection pass draws the map mirrored in the
// water plane and darkened into the reflection texture; the water, drawn with the saver's
// shader, shows that reflection where the mirrored model lies, modulated by the current
// caustic frame; a pass whose render target is missing is skipped and changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "TestDevice.h"
#include "archive/Archive.h"
#include "archive/ArchivePasswords.h"
#include "d3dx/D3dxShader.h"
#include "d3dx/D3dxTexture.h"
#include "render/BufferPool.h"
#include "render/DeviceGeometry.h"
#include "render/EmdWriter.h"
#include "render/RenderMath.h"
#include "render/TextureManager.h"
#include "resources/ResourceIds.h"
#include "scene/SceneApp.h"
#include "scene/SceneGlobals.h"
#include "scene/fader/ScreenFader.h"
#include "scene/map/SceneMap.h"
#include "scene/tracks/CamTracks.h"
#include "tests/scene-map/SceneProjection.h"

namespace {

constexpr float kLevel = -1155.0f; // the saver's water plane
constexpr D3DFORMAT kDepthFormat = D3DFMT_D16;

struct Rgb {
    int r, g, b;
};

Rgb Channels(DWORD pixel) {
    return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
            static_cast<int>(pixel & 0xFF)};
}

// Above the water, looking ahead and slightly down at it.
D3DXMATRIX CameraView() {
    const D3DXVECTOR3 eye(0.0f, kLevel + 3.0f, 0.0f), at(0.0f, kLevel + 1.0f, 10.0f), up(0.0f, 1.0f, 0.0f);
    D3DXMATRIX view;
    BuildLookAtMatrix(&view, &eye, &at, &up);
    return view;
}

// The pixel of a world point through view and projection on a width x height target.
void ScreenPoint(const D3DXVECTOR3& p, const D3DXMATRIX& view, UINT width, UINT height, UINT* x, UINT* y) {
    D3DXMATRIX viewProjection;
    const D3DXMATRIX projection = SceneProjection();
    D3DXMatrixMultiply(&viewProjection, &view, &projection);
    float clip[4];
    for (int c = 0; c < 4; ++c)
        clip[c] = p.x * viewProjection.m[0][c] + p.y * viewProjection.m[1][c] + p.z * viewProjection.m[2][c] +
                  viewProjection.m[3][c];
    *x = static_cast<UINT>((clip[0] / clip[3] + 1.0f) * 0.5f * width);
    *y = static_cast<UINT>((1.0f - clip[1] / clip[3]) * 0.5f * height);
}

void* Block(const emd::Mesh& mesh, size_t* size) {
    const std::vector<uint8_t> bytes = emd::Write(mesh);
    void* block = std::malloc(bytes.size());
    std::memcpy(block, bytes.data(), bytes.size());
    *size = bytes.size();
    return block;
}

// A square of cells x cells quads from (-1, -1) to (1, 1) in the z = 0 plane: the water shader
// maps the reflection per vertex, so the sheet needs vertices all over it.
emd::Object Grid(const std::string& name, int cells) {
    emd::Object object;
    object.name = name;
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
            const uint32_t a = j * (cells + 1) + i, b = a + 1, c = a + cells + 1, d = c + 1;
            group.positions.push_back({a, c, b});
            group.positions.push_back({b, c, d});
        }
    }
    group.normals.assign(group.positions.size(), {0, 0, 0});
    group.sets = {std::vector<emd::Triple>(group.positions.size(), {0, 0, 0})};
    object.groups.push_back(group);
    return object;
}

TextureRef LoadMember(const char* name, const char* folder) {
    MemoryFile archive;
    LoadMediaData(&archive, IDR_MEDIA_ARCHIVE);
    char path[256];
    std::snprintf(path, sizeof path, "%s%s", folder, name);
    char* data = nullptr;
    unsigned size = 0;
    if (!ArchiveExtractFile(&data, &size, path, &archive, kMediaArchivePassword)) return TextureRef();
    const TextureRef ref = g_TextureManager.LoadFromMemory(data, size, name, folder, true);
    std::free(data);
    return ref;
}

DWORD AssembleWaterShader(IDirect3DDevice8* device) {
    MemoryFile archive;
    LoadMediaData(&archive, IDR_MEDIA_ARCHIVE);
    char* text = nullptr;
    unsigned size = 0;
    if (!ArchiveExtractFile(&text, &size, "shaders/Project.vsh", &archive, kMediaArchivePassword)) return 0;
    LPD3DXBUFFER code = nullptr;
    const HRESULT assembled = D3DXAssembleShader(text, size, 0, nullptr, &code, nullptr);
    std::free(text);
    if (FAILED(assembled)) return 0;
    DWORD shader = 0;
    if (FAILED(device->CreateVertexShader(g_WaterShaderDeclaration, static_cast<DWORD*>(code->GetBufferPointer()),
                                          &shader, 0)))
        shader = 0;
    code->Release();
    return shader;
}

class SceneRenderTest : public DeviceSuite {
protected:
    static IDirect3DSurface8* backBufferDepth;

    static void SetUpTestSuite() {
        DeviceSuite::SetUpTestSuite();
        IDirect3DDevice8* device = display.device;
        if (!device) return;
        D3DXCreateTexture(device, kReflectionTextureSize, kReflectionTextureSize, 1, D3DUSAGE_RENDERTARGET,
                          display.backBufferFormat, D3DPOOL_DEFAULT, &g_ReflectionTexture);
        device->CreateDepthStencilSurface(kReflectionTextureSize, kReflectionTextureSize, kDepthFormat,
                                          D3DMULTISAMPLE_NONE, &g_ReflectionDepth);
        // The pool is bound with the 64 x 64 back buffer, smaller than the reflection target, as
        // a test window smaller than 512 is: the darkening pass must still cover the target.
        g_BufferPool.Init(device, display.window);
        IDirect3DSurface8* colour = nullptr;
        device->GetRenderTarget(&colour);
        // The test device has no depth buffer of its own.
        device->CreateDepthStencilSurface(TestDevice::kWidth, TestDevice::kHeight, kDepthFormat, D3DMULTISAMPLE_NONE,
                                          &backBufferDepth);
        device->SetRenderTarget(colour, backBufferDepth);
        colour->Release();
        g_TextureManager.Init(display.d3d, device, display.backBufferFormat, display.window);
        g_ScreenFader.CreateDeviceObjects(device, display.backBufferFormat, kDepthFormat, kFaderTextureSize);
        g_CausticTextures[0] = LoadMember("frame_a.tga", "Texture/Water2/"); // yellow
        g_CausticTextures[1] = LoadMember("frame_b.tga", "Texture/Water2/"); // cyan
        g_WaterShader = AssembleWaterShader(device);
        LoadMap();
        LoadWater();
    }

    static void TearDownTestSuite() {
        if (g_ReflectionTexture) g_ReflectionTexture->Release();
        if (g_ReflectionDepth) g_ReflectionDepth->Release();
        g_ReflectionTexture = nullptr;
        g_ReflectionDepth = nullptr;
        g_ScreenFader.ReleaseDeviceObjects();
        if (backBufferDepth) backBufferDepth->Release();
        backBufferDepth = nullptr;
        g_TextureManager.ReleaseAll();
        DeviceSuite::TearDownTestSuite();
    }

    // One red wall, 4 high and 4 wide, standing on the water at the left, 15 ahead.
    static void LoadMap() {
        g_SceneMap.ResetState();
        g_SceneMap.camTracks = &g_CamTracks;
        emd::Mesh mesh;
        emd::Material red;
        red.texture1 = "red.jpg";
        mesh.materials = {red};
        mesh.objects = {emd::Quad("wall", -1.0f, 0.0f, 1.0f, 2.0f, 0.0f, 0)};
        size_t size = 0;
        void* block = Block(mesh, &size);
        Model& model = g_SceneMap.models[0].model;
        ASSERT_EQ(S_OK, model.Load("", block, size));
        model.LoadTextures();
        model.frustumCulling = 0;
        g_SceneMap.models[0].alphaRef = 50;
        g_SceneMap.modelCount = 1;
        MapInstance& wall = g_SceneMap.instances[0];
        wall = MapInstance();
        wall.position = D3DXVECTOR3(-4.0f, kLevel + 2.0f, 15.0f);
        wall.size = 4.0f;
        wall.fogStart = -1.0f;
        wall.drawDistance = -1.0f;
        D3DXMatrixIdentity(&wall.rotation);
        wall.track = -1;
        g_SceneMap.instanceCount = 1;
    }

    // A 40 x 40 sheet lying in the water plane, all of it ahead of the camera.
    static void LoadWater() {
        emd::Mesh mesh;
        mesh.objects = {Grid("water", 32)};
        size_t size = 0;
        void* block = Block(mesh, &size);
        ASSERT_EQ(S_OK, g_WaterModel.Load("", block, size));
        g_WaterModel.frustumCulling = 0;
        g_WaterModel.FitHeight(40.0f);
        const D3DXMATRIX flat(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1); // y onto z
        g_WaterModel.SetRotationMatrix(flat);
        g_WaterModel.SetPosition(0.0f, kLevel, 25.0f);
    }

    void SetUp() override {
        DeviceSuite::SetUp();
        if (HasFatalFailure()) return;
        IDirect3DDevice8* device = display.device;
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        device->SetTransform(D3DTS_WORLD, &identity);
        const D3DXMATRIX projection = SceneProjection();
        device->SetTransform(D3DTS_PROJECTION, &projection);
        view = CameraView();
        device->SetTransform(D3DTS_VIEW, &view);
        ExtractFrustumPlanes(device, g_FrustumPlanes);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_FOGENABLE, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        for (DWORD stage = 0; stage < 2; ++stage) {
            device->SetTextureStageState(stage, D3DTSS_MINFILTER, D3DTEXF_POINT);
            device->SetTextureStageState(stage, D3DTSS_MAGFILTER, D3DTEXF_POINT);
        }
        g_ScreenFader.alpha = 0.0f;
        g_WaterQuality = 0;
        g_CausticFrame = 0;
        g_WaterTime = 0.0f;
    }

    // The sky the saver draws first covers every texel; the test paints it white instead.
    void PaintReflection(D3DCOLOR colour) {
        IDirect3DDevice8* device = display.device;
        IDirect3DSurface8 *saved = nullptr, *savedDepth = nullptr, *level = nullptr;
        device->GetRenderTarget(&saved);
        device->GetDepthStencilSurface(&savedDepth);
        ASSERT_EQ(S_OK, g_ReflectionTexture->GetSurfaceLevel(0, &level));
        device->SetRenderTarget(level, g_ReflectionDepth);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
        device->SetRenderTarget(saved, savedDepth);
        level->Release();
        saved->Release();
        savedDepth->Release();
    }

    // A render-target texture's texels, 0x00RRGGBB, row by row.
    std::vector<DWORD> ReadTexels(IDirect3DTexture8* texture, int side) {
        std::vector<DWORD> texels;
        IDirect3DDevice8* device = display.device;
        IDirect3DSurface8 *level = nullptr, *copy = nullptr;
        if (FAILED(texture->GetSurfaceLevel(0, &level))) return texels;
        if (SUCCEEDED(device->CreateImageSurface(side, side, display.backBufferFormat, &copy)) &&
            SUCCEEDED(device->CopyRects(level, nullptr, 0, copy, nullptr))) {
            D3DLOCKED_RECT locked;
            if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
                for (int y = 0; y < side; ++y) {
                    const DWORD* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) +
                                                                      y * locked.Pitch);
                    for (int x = 0; x < side; ++x) texels.push_back(row[x] & 0x00FFFFFF);
                }
                copy->UnlockRect();
            }
        }
        if (copy) copy->Release();
        level->Release();
        return texels;
    }

    bool SameRenderTargetAsBackBuffer() {
        IDirect3DSurface8 *target = nullptr, *back = nullptr;
        display.device->GetRenderTarget(&target);
        display.device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
        const bool same = target == back;
        if (target) target->Release();
        if (back) back->Release();
        return same;
    }

    DWORD RenderState(D3DRENDERSTATETYPE state) {
        DWORD value = 0xDEADBEEF;
        display.device->GetRenderState(state, &value);
        return value;
    }

    D3DXMATRIX view;
};

IDirect3DSurface8* SceneRenderTest::backBufferDepth = nullptr;

} // namespace

TEST_F(SceneRenderTest, ReflectionHoldsTheMapMirroredInTheWaterAndDarkened) {
    ASSERT_NE(nullptr, g_ReflectionTexture);
    PaintReflection(D3DCOLOR_XRGB(255, 255, 255));
    IDirect3DDevice8* device = display.device;
    device->BeginScene();
    g_App.RenderReflection(device);
    device->EndScene();
    const std::vector<DWORD> texels = ReadTexels(g_ReflectionTexture, kReflectionTextureSize);
    ASSERT_EQ(static_cast<size_t>(kReflectionTextureSize * kReflectionTextureSize), texels.size());

    // The wall's middle (1 above the water) appears where its image 1 below the water would.
    UINT x, y;
    const D3DXVECTOR3 image(-4.0f, kLevel - 1.0f, 15.0f);
    ScreenPoint(image, view, kReflectionTextureSize, kReflectionTextureSize, &x, &y);
    const Rgb wall = Channels(texels[y * kReflectionTextureSize + x]);
    // Red scaled by 1 - 125/255 plus dark blue at 125/255.
    EXPECT_NEAR(130, wall.r, 12) << x << "," << y;
    EXPECT_GT(12, wall.g);
    EXPECT_NEAR(10, wall.b, 6);
    // Where the wall itself stands the mirror shows no wall: the white sky, darkened.
    ScreenPoint(D3DXVECTOR3(-4.0f, kLevel + 1.0f, 15.0f), view, kReflectionTextureSize, kReflectionTextureSize, &x,
                &y);
    const Rgb above = Channels(texels[y * kReflectionTextureSize + x]);
    EXPECT_NEAR(130, above.g, 12) << x << "," << y;
    // The right side holds no wall either.
    ScreenPoint(D3DXVECTOR3(4.0f, kLevel - 1.0f, 15.0f), view, kReflectionTextureSize, kReflectionTextureSize, &x, &y);
    EXPECT_NEAR(130, Channels(texels[y * kReflectionTextureSize + x]).g, 12);
    // The darkening reaches the target's far corner, beyond the back buffer's size.
    EXPECT_NEAR(130, Channels(texels[kReflectionTextureSize * kReflectionTextureSize - 1]).g, 12);

    // The pass puts back the target, the view, the winding and the fader.
    EXPECT_TRUE(SameRenderTargetAsBackBuffer());
    D3DXMATRIX after;
    device->GetTransform(D3DTS_VIEW, &after);
    EXPECT_EQ(0, std::memcmp(&view, &after, sizeof view));
    EXPECT_EQ(static_cast<DWORD>(D3DCULL_CCW), RenderState(D3DRS_CULLMODE));
    EXPECT_EQ(0.0f, g_ScreenFader.alpha);
    EXPECT_EQ(1, g_ScreenFader.useTexture);
    EXPECT_EQ(255, g_ScreenFader.blue);
}

TEST_F(SceneRenderTest, WaterShowsTheMirroredMapThroughTheCurrentCausticFrame) {
    ASSERT_NE(0u, g_WaterShader) << "the water shader did not assemble";
    IDirect3DDevice8* device = display.device;
    UINT underX, underY, clearX, clearY;
    // The water pixels where the wall's image and the empty right side are seen.
    ScreenPoint(D3DXVECTOR3(-4.0f, kLevel - 1.0f, 15.0f), view, TestDevice::kWidth, TestDevice::kHeight, &underX,
                &underY);
    ScreenPoint(D3DXVECTOR3(4.0f, kLevel - 1.0f, 15.0f), view, TestDevice::kWidth, TestDevice::kHeight, &clearX,
                &clearY);

    struct Case {
        int frame;
        Rgb under, clear; // reflection (darkened red or white) times the caustic colour
    };
    const Case cases[] = {
        {0, {130, 0, 0}, {130, 130, 0}}, // yellow frame
        {1, {0, 0, 10}, {0, 130, 140}},  // cyan frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        g_CausticFrame = c.frame;
        PaintReflection(D3DCOLOR_XRGB(255, 255, 255));
        device->BeginScene();
        g_App.RenderScene(device);
        device->EndScene();
        const Rgb under = Channels(display.ReadPixel(underX, underY));
        const Rgb clear = Channels(display.ReadPixel(clearX, clearY));
        EXPECT_NEAR(c.under.r, under.r, 16);
        EXPECT_NEAR(c.under.g, under.g, 16);
        EXPECT_NEAR(c.under.b, under.b, 16);
        EXPECT_NEAR(c.clear.r, clear.r, 16);
        EXPECT_NEAR(c.clear.g, clear.g, 16);
        EXPECT_NEAR(c.clear.b, clear.b, 16);
    }
    // The water leaves the second stage empty and the depth test on.
    IDirect3DBaseTexture8* stage1 = nullptr;
    device->GetTexture(1, &stage1);
    EXPECT_EQ(nullptr, stage1);
    if (stage1) stage1->Release();
    EXPECT_EQ(static_cast<DWORD>(TRUE), RenderState(D3DRS_ZENABLE));
}

TEST_F(SceneRenderTest, PassesWithoutTheirRenderTargetAreSkipped) {
    IDirect3DDevice8* device = display.device;
    IDirect3DTexture8* const texture = g_ReflectionTexture;
    IDirect3DSurface8* const depth = g_ReflectionDepth;
    struct Case {
        IDirect3DTexture8* texture;
        IDirect3DSurface8* depth;
    };
    const Case cases[] = {{nullptr, depth}, {texture, nullptr}, {nullptr, nullptr}};
    for (const Case& c : cases) {
        g_ReflectionTexture = c.texture;
        g_ReflectionDepth = c.depth;
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->BeginScene();
        g_App.RenderReflection(device);
        device->EndScene();
        EXPECT_TRUE(SameRenderTargetAsBackBuffer());
        EXPECT_EQ(static_cast<DWORD>(D3DCULL_NONE), RenderState(D3DRS_CULLMODE));
        // The whole picture still draws: the water without a mirrored town.
        device->BeginScene();
        g_App.RenderScene(device);
        device->EndScene();
        EXPECT_TRUE(SameRenderTargetAsBackBuffer());
    }
    g_ReflectionTexture = texture;
    g_ReflectionDepth = depth;

    // Without the fader's target the snapshot draws nothing and leaves the target alone.
    IDirect3DTexture8* const faderTexture = g_ScreenFader.texture;
    IDirect3DSurface8* const faderDepth = g_ScreenFader.depth;
    g_ScreenFader.texture = nullptr;
    g_App.SnapshotRender(device);
    EXPECT_TRUE(SameRenderTargetAsBackBuffer());
    g_ScreenFader.texture = faderTexture;
    g_ScreenFader.depth = nullptr;
    g_App.SnapshotRender(device);
    EXPECT_TRUE(SameRenderTargetAsBackBuffer());
    g_ScreenFader.depth = faderDepth;

    // With both the snapshot holds the picture: the wall stands red where the camera sees it.
    ASSERT_NE(nullptr, faderTexture);
    g_App.SnapshotRender(device);
    EXPECT_TRUE(SameRenderTargetAsBackBuffer());
    const std::vector<DWORD> snapshot = ReadTexels(faderTexture, kFaderTextureSize);
    ASSERT_EQ(static_cast<size_t>(kFaderTextureSize * kFaderTextureSize), snapshot.size());
    UINT x, y;
    ScreenPoint(D3DXVECTOR3(-4.0f, kLevel + 2.0f, 15.0f), view, kFaderTextureSize, kFaderTextureSize, &x, &y);
    const Rgb wall = Channels(snapshot[y * kFaderTextureSize + x]);
    EXPECT_LT(200, wall.r) << x << "," << y;
    EXPECT_GT(40, wall.g);
}
