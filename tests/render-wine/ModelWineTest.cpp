// Models on a real Direct3D 8 device: a mesh loaded from .emd bytes is drawn where it
// stands, a culled one draws nothing, alpha-named materials draw in the alpha pass with
// its states, a failed load draws nothing and leaves the states as they were, and a
// skinned mesh is drawn in the pose of its animation time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "EsaWriter.h"
#include "TestDevice.h"
#include "render/BufferPool.h"
#include "render/EmdWriter.h"
#include "render/Model.h"
#include "render/RenderMath.h"
#include "render/TextureManager.h"

namespace {

constexpr DWORD kWhite = 0x00FFFFFF;
constexpr DWORD kBlack = 0x00000000;

// A heap copy of the mesh bytes, as the archive hands them out: Load releases it.
void* Block(const emd::Mesh& mesh, size_t* size) {
    const std::vector<uint8_t> bytes = emd::Write(mesh);
    void* block = std::malloc(bytes.size());
    std::memcpy(block, bytes.data(), bytes.size());
    *size = bytes.size();
    return block;
}

class ModelDrawTest : public DeviceSuite {
protected:
    static void SetUpTestSuite() {
        DeviceSuite::SetUpTestSuite();
        if (!display.device) return;
        g_BufferPool.Init(display.device, display.window);
        g_TextureManager.Init(display.d3d, display.device, display.backBufferFormat, display.window);
    }

    void SetUp() override {
        DeviceSuite::SetUp();
        if (HasFatalFailure()) return;
        D3DMATRIX identity;
        D3DXMatrixIdentity(static_cast<D3DXMATRIX*>(&identity));
        display.device->SetTransform(D3DTS_WORLD, &identity);
        display.device->SetTransform(D3DTS_VIEW, &identity);
        display.device->SetTransform(D3DTS_PROJECTION, &identity);
        // World space is clip space; the culling planes take x, y and z in [-1, 1].
        FrustumPlanesFromViewProjection(&identity, &identity, g_FrustumPlanes);
    }

    // Loads the mesh and puts its box centre at (x, y, 0.5).
    void LoadAt(Model& model, const emd::Mesh& mesh, float x, float y) {
        size_t size = 0;
        void* block = Block(mesh, &size);
        ASSERT_EQ(S_OK, model.Load("", block, size));
        model.SetPosition(x, y, 0.5f);
    }

    // One frame drawing the model with vertex colours, the texture factor's alpha.
    void Draw(Model& model, DWORD factorAlpha = 0xFF) {
        display.BeginFrame();
        IDirect3DDevice8* device = display.device;
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
        device->SetRenderState(D3DRS_TEXTUREFACTOR, D3DCOLOR_ARGB(factorAlpha, 255, 255, 255));
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        model.Render(device);
        display.EndFrame();
    }

    DWORD RenderState(D3DRENDERSTATETYPE state) {
        DWORD value = 0xDEADBEEF;
        display.device->GetRenderState(state, &value);
        return value;
    }
};

emd::Mesh CentreQuad() {
    emd::Mesh mesh;
    mesh.objects = {emd::Quad("quad", -0.5f, -0.5f, 0.5f, 0.5f, 0.0f, -1)};
    return mesh;
}

TEST_F(ModelDrawTest, LoadedMeshIsDrawnWhereItStandsAndNowhereElse) {
    Model model;
    LoadAt(model, CentreQuad(), 0.0f, 0.0f);
    ASSERT_EQ(1, model.objectCount);
    EXPECT_FALSE(model.objects[0].vertexBuffer.IsNone());
    EXPECT_FALSE(model.objects[0].groups[0].indexBuffer.IsNone());
    EXPECT_FALSE(model.axesBuffer.IsNone());
    Draw(model);
    EXPECT_EQ(2, model.trianglesDrawn);
    EXPECT_EQ(kWhite, display.ReadPixel(32, 32));
    EXPECT_EQ(kWhite, display.ReadPixel(20, 44));
    EXPECT_EQ(kBlack, display.ReadPixel(4, 4));
    EXPECT_EQ(kBlack, display.ReadPixel(60, 32));

    // Moved right by half the view, scaled to half the height: now a 16-pixel square at (48, 32).
    model.FitHeight(0.5f);
    model.SetPosition(0.5f, 0.0f, 0.5f);
    Draw(model);
    EXPECT_EQ(kWhite, display.ReadPixel(48, 32));
    EXPECT_EQ(kBlack, display.ReadPixel(32, 32));
    EXPECT_EQ(kBlack, display.ReadPixel(48, 20));
}

TEST_F(ModelDrawTest, CulledModelDrawsNothing) {
    Model model;
    LoadAt(model, CentreQuad(), 0.0f, 0.0f);
    // Cull against the planes of a camera turned the other way (x' = -x, z' = -z - 2), while
    // the device still shows the model in front: the culling alone keeps it from being drawn.
    D3DXMATRIX turned, identity;
    D3DXMatrixIdentity(&identity);
    D3DXMatrixIdentity(&turned);
    turned._11 = -1.0f;
    turned._33 = -1.0f;
    turned._43 = -2.0f;
    FrustumPlanesFromViewProjection(&turned, &identity, g_FrustumPlanes);
    Draw(model);
    EXPECT_EQ(0, model.trianglesDrawn);
    EXPECT_EQ(kBlack, display.ReadPixel(32, 32));

    model.frustumCulling = 0;
    Draw(model);
    EXPECT_EQ(2, model.trianglesDrawn);
    EXPECT_EQ(kWhite, display.ReadPixel(32, 32));

    // In front of the turned camera it passes the culling (and the device clips it).
    model.frustumCulling = 1;
    model.SetPosition(0.0f, 0.0f, -2.0f);
    Draw(model);
    EXPECT_EQ(2, model.trianglesDrawn);
}

TEST_F(ModelDrawTest, AlphaMaterialsDrawInTheAlphaPassWithItsStates) {
    emd::Mesh mesh;
    emd::Material wall, glass;
    wall.texture1 = "wall.bmp";
    glass.texture1 = "glass.tga";
    mesh.materials = {wall, glass};
    mesh.objects = {emd::Quad("wall", -0.5f, -0.5f, 0.0f, 0.5f, 0.0f, 0),
                    emd::Quad("glass", 0.0f, -0.5f, 0.5f, 0.5f, 0.0f, 1)};
    Model model;
    LoadAt(model, mesh, 0.0f, 0.0f);
    EXPECT_EQ(0, model.objects[0].groups[0].alpha);
    EXPECT_EQ(1, model.objects[1].groups[0].alpha);

    // Fragment alpha 0x40 below the reference 0x80: the alpha test drops the glass only.
    model.alphaRef = 0x80;
    Draw(model, 0x40);
    EXPECT_EQ(4, model.trianglesDrawn);
    EXPECT_EQ(kWhite, display.ReadPixel(24, 32));
    EXPECT_EQ(kBlack, display.ReadPixel(40, 32));

    // Above the reference the glass is blended: a quarter of white over black.
    model.alphaRef = 0x20;
    Draw(model, 0x40);
    EXPECT_EQ(kWhite, display.ReadPixel(24, 32));
    const DWORD glassPixel = display.ReadPixel(40, 32);
    EXPECT_NEAR(0x40, static_cast<int>(glassPixel & 0xFF), 2) << std::hex << glassPixel;

    EXPECT_EQ(static_cast<DWORD>(FALSE), RenderState(D3DRS_ALPHATESTENABLE));
    EXPECT_EQ(static_cast<DWORD>(FALSE), RenderState(D3DRS_ALPHABLENDENABLE));
    EXPECT_EQ(static_cast<DWORD>(D3DBLEND_ONE), RenderState(D3DRS_DESTBLEND));
}

TEST_F(ModelDrawTest, LightMappedMaterialTurnsLightingOffOnlyWhileItDraws) {
    emd::Mesh mesh;
    emd::Material lit, mapped;
    lit.texture1 = "wall.bmp";
    mapped.texture1 = "road.jpg";
    mapped.texture2 = "road_light.jpg";
    mesh.materials = {lit, mapped};
    mesh.objects = {emd::Quad("mapped", -0.5f, -0.5f, 0.5f, 0.5f, 0.0f, 1)};
    Model model;
    LoadAt(model, mesh, 0.0f, 0.0f);
    // With lighting on and no light, an unlit material would draw black; the light map's
    // material draws its vertex colour.
    display.BeginFrame();
    IDirect3DDevice8* device = display.device;
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    model.Render(device);
    EXPECT_EQ(kWhite, display.ReadPixel(32, 32));
    EXPECT_EQ(static_cast<DWORD>(TRUE), RenderState(D3DRS_LIGHTING));

    model.objects[0].groups[0].material = 0; // the lit material draws black without lights
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 255), 1.0f, 0);
    model.Render(device);
    display.EndFrame();
    EXPECT_EQ(kBlack, display.ReadPixel(32, 32));
}

TEST_F(ModelDrawTest, TexturesComeFromTheArchiveAndMissingOnesStayEmpty) {
    emd::Mesh mesh;
    emd::Material mapped, absent;
    mapped.texture1 = "red.jpg";
    mapped.texture2 = "blue.bmp";
    absent.texture1 = "absent.jpg";
    mesh.materials = {mapped, absent};
    mesh.objects = {emd::Quad("red", -0.5f, -0.5f, 0.5f, 0.5f, 0.0f, 0)};
    Model model;
    LoadAt(model, mesh, 0.0f, 0.0f);
    EXPECT_EQ(-1, model.materials[0].texture1.index); // loading builds no texture
    model.LoadTextures();
    const ModelMaterial& loaded = model.materials[0];
    EXPECT_GE(loaded.texture1.index, 0);
    EXPECT_GE(loaded.texture2.index, 0);
    EXPECT_STREQ("red.jpg", loaded.texture1.name);
    EXPECT_STREQ("Texture\\", loaded.texture1.folder);
    EXPECT_EQ(-1, model.materials[1].texture1.index);
    EXPECT_EQ(-1, model.materials[1].texture2.index);

    display.BeginFrame(); // stage 0: texture x diffuse; stage 1 stays disabled
    model.Render(display.device);
    display.EndFrame();
    const DWORD pixel = display.ReadPixel(32, 32);
    EXPECT_GE((pixel >> 16) & 0xFF, 0xC0u) << std::hex << pixel;
    EXPECT_LE((pixel >> 8) & 0xFF, 0x40u) << std::hex << pixel;
    EXPECT_LE(pixel & 0xFF, 0x40u) << std::hex << pixel;
    IDirect3DBaseTexture8* stage1 = reinterpret_cast<IDirect3DBaseTexture8*>(1);
    display.device->GetTexture(1, &stage1);
    EXPECT_EQ(nullptr, stage1); // cleared after the model
}

TEST_F(ModelDrawTest, FailedLoadsLeaveAnEmptyModelThatDrawsNothing) {
    emd::Mesh corrupt = CentreQuad();
    corrupt.objects[0].groups[0].positions[0][0] = 9;
    size_t size = 0;
    void* block = Block(corrupt, &size);
    Model model;
    EXPECT_EQ(E_FAIL, model.Load("", block, size));
    EXPECT_EQ(0, model.objectCount);
    EXPECT_FALSE(model.axesBuffer.IsNone());

    Model missing;
    EXPECT_EQ(E_FAIL, missing.Load("Meshes/NoSuchMesh.emd", nullptr, 0));
    EXPECT_EQ(0, missing.objectCount);
    EXPECT_EQ(E_FAIL, missing.Load(nullptr, nullptr, 0));

    D3DXMATRIX callerWorld;
    D3DXMatrixIdentity(&callerWorld);
    callerWorld._41 = 0.25f;
    display.device->SetTransform(D3DTS_WORLD, &callerWorld);
    Draw(model);
    EXPECT_EQ(0, model.trianglesDrawn);
    EXPECT_EQ(kBlack, display.ReadPixel(32, 32));
    D3DMATRIX after;
    display.device->GetTransform(D3DTS_WORLD, &after);
    EXPECT_EQ(0.25f, after._41);
}

TEST_F(ModelDrawTest, AnObjectWithoutItsVertexBufferDrawsNothing) {
    // A small square at the left leaves its buffer in the stream; the model at the right has
    // lost its object's buffer, as a failed creation leaves it. Drawn from the stale stream it
    // would show the left square's vertices, unscaled, around its own place.
    Model left, right;
    LoadAt(left, CentreQuad(), -0.5f, 0.0f);
    left.FitHeight(0.25f);
    LoadAt(right, CentreQuad(), 0.5f, 0.0f);
    right.objects[0].vertexBuffer = ResourceHandle();
    display.BeginFrame();
    IDirect3DDevice8* device = display.device;
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    left.Render(device);
    right.Render(device);
    display.EndFrame();
    EXPECT_EQ(kWhite, display.ReadPixel(16, 32));
    EXPECT_EQ(kBlack, display.ReadPixel(48, 32));
    EXPECT_EQ(0, right.trianglesDrawn);
}

TEST_F(ModelDrawTest, LoadsAMeshFileWhenGivenNoBlock) {
    const std::vector<uint8_t> bytes = emd::Write(CentreQuad());
    const char* path = "model_wine_test_quad.emd";
    FILE* file = std::fopen(path, "wb");
    ASSERT_NE(nullptr, file);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    Model model;
    EXPECT_EQ(S_OK, model.Load(path, nullptr, 0));
    std::remove(path);
    EXPECT_EQ(1, model.objectCount);
    model.SetPosition(0.0f, 0.0f, 0.5f);
    Draw(model);
    EXPECT_EQ(kWhite, display.ReadPixel(32, 32));
}

TEST_F(ModelDrawTest, AxesMarkerIsDrawnAfterTheModel) {
    emd::Mesh mesh;
    mesh.objects = {emd::Quad("small", -0.1f, -0.1f, 0.1f, 0.1f, 0.0f, -1)};
    Model model;
    LoadAt(model, mesh, 0.0f, 0.0f);
    model.showAxes = 1;
    model.selectedAxis = 2;
    Draw(model);
    // The box diagonal is 0.2828, so each marker line runs a quarter of it from the position.
    const SceneVertex* v = static_cast<const SceneVertex*>(g_BufferPool.LockVertexBuffer(model.axesBuffer.id));
    ASSERT_NE(nullptr, v);
    EXPECT_FLOAT_EQ(0.5f, v[5].z);
    EXPECT_NEAR(0.0707107f, v[4].y, 1e-5f);
    EXPECT_EQ(0xFFFFFFFFu, v[4].colour);
    EXPECT_EQ(0xFF00FFFFu, v[0].colour);
    EXPECT_EQ(0xFFFF00FFu, v[10].colour);
    EXPECT_NEAR(0.0707107f, v[10].y, 1e-5f);
    g_BufferPool.UnlockVertexBuffer(model.axesBuffer.id);
    EXPECT_EQ(static_cast<DWORD>(FALSE), RenderState(D3DRS_LIGHTING));
    EXPECT_EQ(static_cast<DWORD>(TRUE), RenderState(D3DRS_ZENABLE));
}

TEST_F(ModelDrawTest, NormalLinesRunFromEachOutputVertexAlongItsNormal) {
    Model model;
    LoadAt(model, CentreQuad(), 0.0f, 0.0f);
    model.BuildNormalLines();
    ASSERT_EQ(4, model.normalLineCount);
    const SceneVertex* v = static_cast<const SceneVertex*>(g_BufferPool.LockVertexBuffer(model.normalLineBuffer.id));
    ASSERT_NE(nullptr, v);
    EXPECT_EQ(-0.5f, v[0].x);
    EXPECT_EQ(0.0f, v[0].z);
    EXPECT_EQ(0xFFFFFF00u, v[0].colour);
    EXPECT_EQ(-20.0f, v[1].z); // the quad's normal is (0, 0, -1)
    EXPECT_EQ(0xFF000000u, v[1].colour);
    EXPECT_EQ(0.5f, v[7].x);
    g_BufferPool.UnlockVertexBuffer(model.normalLineBuffer.id);
    display.BeginFrame();
    model.DrawNormalLines(display.device);
    display.EndFrame();
    EXPECT_EQ(static_cast<DWORD>(TRUE), RenderState(D3DRS_LIGHTING));
}

TEST_F(ModelDrawTest, TriangleCountWrapsPast65535) {
    emd::Mesh mesh = CentreQuad();
    emd::Group& group = mesh.objects[0].groups[0];
    group.positions.resize(65537, emd::Triple{0, 1, 2});
    group.normals.resize(65537, emd::Triple{0, 0, 0});
    group.sets[0].resize(65537, emd::Triple{0, 0, 0});
    Model model;
    LoadAt(model, mesh, 0.0f, 0.0f);
    Draw(model);
    EXPECT_EQ(1, model.trianglesDrawn);
}

TEST_F(ModelDrawTest, SkinnedModelIsDrawnInThePoseOfItsTime) {
    // A quad whose left edge follows bone 0 and whose right edge follows bone 1; the bones
    // slide right together from key 0 to key 1.
    emd::Mesh mesh;
    mesh.bones = {{"left", -1}, {"right", 0}};
    mesh.objects = {emd::Quad("quad", -0.25f, -0.25f, 0.25f, 0.25f, 0.0f, -1)};
    for (int i = 0; i < 4; ++i) {
        emd::Vertex& v = mesh.objects[0].vertices[i];
        const uint32_t bone = i < 2 ? 0 : 1;
        v.influences = {{bone, 1.0f, {0.0f, v.position[1], 0.0f}}};
        v.normals[0].influences = {{bone, 1.0f, {0.0f, 0.0f, -1.0f}}};
    }
    esa::Animation animation;
    animation.length = 100;
    animation.keyStep = 100;
    esa::Track left, right;
    left.positions = {{0, {-0.75f, 0, 0}}, {100, {0.25f, 0, 0}}};
    right.positions = {{0, {-0.25f, 0, 0}}, {100, {0.75f, 0, 0}}};
    left.rotations = right.rotations = {{0, {0, 0, 0, 1}}, {100, {0, 0, 0, 1}}};
    animation.tracks = {left, right};

    Model model;
    LoadAt(model, mesh, 0.0f, 0.0f);
    model.frustumCulling = 0; // the box is the load-time pose's
    const std::vector<uint8_t> bytes = esa::Write(animation);
    void* block = std::malloc(bytes.size());
    std::memcpy(block, bytes.data(), bytes.size());
    ASSERT_EQ(S_OK, model.LoadAnimation("", block, bytes.size()));
    EXPECT_EQ(100.0f, model.GetAnimLength());

    // Before any time is set the load-time pose stands in the middle.
    Draw(model);
    EXPECT_EQ(kWhite, display.ReadPixel(32, 32));
    EXPECT_EQ(kBlack, display.ReadPixel(16, 32));

    struct Pose {
        float time;
        UINT inside, outside; // pixel columns on the middle row
    };
    const Pose poses[] = {{0.0f, 16, 32}, {100.0f, 48, 32}, {50.0f, 32, 16}};
    for (const Pose& pose : poses) {
        model.SetAnimTime(pose.time);
        EXPECT_EQ(1, model.skinDirty);
        Draw(model);
        EXPECT_EQ(0, model.skinDirty) << pose.time;
        EXPECT_EQ(kWhite, display.ReadPixel(pose.inside, 32)) << pose.time;
        EXPECT_EQ(kBlack, display.ReadPixel(pose.outside, 32)) << pose.time;
        EXPECT_EQ(kBlack, display.ReadPixel(pose.inside, 12)) << pose.time; // the height is kept
    }
    // Drawn again without a new time, the buffers keep the last pose.
    Draw(model);
    EXPECT_EQ(kWhite, display.ReadPixel(32, 32));
    EXPECT_EQ(kBlack, display.ReadPixel(16, 32));
}

} // namespace
