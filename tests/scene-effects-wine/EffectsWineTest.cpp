// The sky box, the road lights and the fountain spray on a real Direct3D 8 device, drawn in
// small scenes and read back: the sky's faces in their directions whatever the eye's
// position, ribbons scrolling between two frames by their phase alone, ribbons left out
// without their shader while the rest draws, and spray adding its light above the emitter.
// The media come from this program's archive; it holds no "shaders/River.vsh", so the tests
// assemble their own copy of the ribbon program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "DeviceCallRecorder.h"
#include "TestDevice.h"
#include "archive/Archive.h"
#include "archive/ArchivePasswords.h"
#include "d3dx/D3dxShader.h"
#include "render/BufferPool.h"
#include "render/RenderMath.h"
#include "render/TextureManager.h"
#include "resources/ResourceIds.h"
#include "scene/particles/ParticleSystem.h"
#include "scene/roads/RoadManager.h"
#include "scene/sky/SkyBox.h"

namespace {

constexpr DWORD kBlack = 0x000000;
constexpr DWORD kRed = 0xFF0000;
constexpr DWORD kGreen = 0x00FF00;
constexpr DWORD kPhaseRegister = 1; // the ribbon program's scroll, c1.x

// The ribbon program: clip position through c4 to c7, colour passed on, u scrolled by c1.x.
const char kRiverProgram[] =
    "vs.1.1\r\n"
    "m4x4 oPos, v0, c4\r\n"
    "mov oD0, v5\r\n"
    "add  r0.x,v7.x,-c1.x\r\n"
    "mov oT0.x, r0.x\r\n"
    "mov oT0.y, v7.y\r\n";

DWORD g_ShaderAfterInit = 0xFFFFFFFF;

bool Near(DWORD pixel, DWORD expected, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

// A left-handed perspective of 90 degrees both ways, near 1, far 5000.
D3DMATRIX Projection() {
    D3DXMATRIX p;
    D3DXMatrixIdentity(&p);
    const float zn = 1.0f, zf = 5000.0f;
    p._33 = zf / (zf - zn);
    p._34 = 1.0f;
    p._43 = -zn * zf / (zf - zn);
    p._44 = 0.0f;
    return p;
}

D3DMATRIX LookAt(D3DXVECTOR3 eye, D3DXVECTOR3 at, D3DXVECTOR3 up) {
    D3DMATRIX view;
    BuildLookAtMatrix(&view, &eye, &at, &up);
    return view;
}

// The road file's bytes for one road.
struct RoadRecord {
    const char* texture;
    float textureLength;
    int32_t closed;
    std::vector<RoadPoint> points;
};

std::vector<uint8_t> RoadFile(const std::vector<RoadRecord>& roads) {
    std::vector<uint8_t> bytes;
    auto put = [&bytes](const void* data, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    };
    const int32_t count = static_cast<int32_t>(roads.size());
    put(&count, 4);
    for (const RoadRecord& road : roads) {
        const uint16_t pointCount = static_cast<uint16_t>(road.points.size());
        const uint16_t skipped = 0;
        put(&pointCount, 2);
        put(&skipped, 2);
        put(road.texture, std::strlen(road.texture) + 1);
        put(&road.textureLength, 4);
        put(&road.closed, 4);
        for (const RoadPoint& p : road.points) put(&p, sizeof(p));
    }
    return bytes;
}

// A straight road along x from x0 to x1 on the ground, split into equal segments.
std::vector<RoadPoint> StraightPoints(float x0, float x1, int segments, float width) {
    std::vector<RoadPoint> points;
    for (int i = 0; i <= 3 * segments; ++i)
        points.push_back(RoadPoint{x0 + (x1 - x0) * i / (3.0f * segments), 0.0f, 0.0f, width});
    return points;
}

TextureRef LoadArchiveTexture(const char* folder, const char* name) {
    MemoryFile archive;
    LoadMediaData(&archive, IDR_MEDIA_ARCHIVE);
    char member[256];
    std::snprintf(member, sizeof(member), "%s%s", folder, name);
    char* data = nullptr;
    unsigned size = 0;
    if (!ArchiveExtractFile(&data, &size, member, &archive, kMediaArchivePassword)) return TextureRef();
    const TextureRef ref = g_TextureManager.LoadFromMemory(data, size, name, folder, true);
    std::free(data);
    return ref;
}

class EffectsTest : public DeviceSuite {
protected:
    static void SetUpTestSuite() {
        DeviceSuite::SetUpTestSuite();
        if (!display.device) return;
        g_BufferPool.Init(display.device, display.window);
        g_TextureManager.Init(display.d3d, display.device, display.backBufferFormat, display.window);
        g_RoadManager.Init(display.device);
        g_ShaderAfterInit = g_RiverShader;
        riverShader = AssembleRiverShader();

        g_SkyBox.CreateMesh(display.device);
        g_SkyBox.skyCount = 1;
        const char* faces[kSkyFaceCount] = {"Texture/SkyBox/front.tga", "Texture/SkyBox/back.tga",
                                            "Texture/SkyBox/left.tga",  "Texture/SkyBox/right.tga",
                                            "Texture/SkyBox/up.tga",    "Texture/SkyBox/down.tga"};
        for (int face = 0; face < kSkyFaceCount; ++face)
            std::strcpy(SkyFace(g_SkyBox.skies[0], face).name, faces[face]);
        g_SkyBox.LoadTextures(display.device);
    }

    static DWORD AssembleRiverShader() {
        LPD3DXBUFFER code = nullptr;
        if (FAILED(D3DXAssembleShader(kRiverProgram, sizeof(kRiverProgram) - 1, 0, nullptr, &code, nullptr)))
            return 0;
        DWORD shader = 0;
        display.device->CreateVertexShader(g_RiverShaderDeclaration,
                                           static_cast<const DWORD*>(code->GetBufferPointer()), &shader, 0);
        code->Release();
        return shader;
    }

    void SetUp() override {
        DeviceSuite::SetUp();
        if (HasFatalFailure()) return;
        D3DMATRIX identity = {};
        identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
        const D3DMATRIX projection = Projection();
        display.device->SetTransform(D3DTS_WORLD, &identity);
        display.device->SetTransform(D3DTS_PROJECTION, &projection);
        g_RiverShader = riverShader;
    }

    // The scene's states for the effects: modulated textures with point filtering, the
    // blend factors and alpha test the scene leaves for them.
    void BeginScene(D3DCOLOR background = 0) {
        IDirect3DDevice8* device = display.device;
        display.BeginFrame();
        device->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
        device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    }

    void SetView(const D3DMATRIX& view) { display.device->SetTransform(D3DTS_VIEW, &view); }

    // Looking straight down on the ground from 500 units: x to the right, z up the picture,
    // 500 units from the centre to each edge. One open road of two segments across the
    // picture, one red-green repetition over its 600 units; a road of three points and one
    // of one point, neither with a whole segment.
    void LoadRoads() {
        SetView(LookAt(D3DXVECTOR3(0, 500, 0), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1)));
        std::vector<RoadPoint> three = StraightPoints(-300, -200, 1, 60.0f);
        three.pop_back();
        const std::vector<uint8_t> file = RoadFile({
            {"lights.tga", 600.0f, 0, StraightPoints(-300, 300, 2, 60)},
            {"lights.tga", 100.0f, 0, three},
            {"lights.tga", 100.0f, 0, {RoadPoint{0, 0, 0, 60}}},
        });
        ASSERT_EQ(S_OK, g_RoadManager.Load(display.device, "Data/Road.erd", file.data(), file.size()));
        for (int r = 0; r < 3; ++r) {
            g_RoadManager.roads[r].phase = 0.0f;
            g_RoadManager.roads[r].speed = 0.5f;
        }
    }

    void DrawRoads() {
        BeginScene();
        g_RoadManager.Render(display.device);
        display.EndFrame();
    }

    DWORD RenderState(D3DRENDERSTATETYPE state) {
        DWORD value = 0xDEADBEEF;
        display.device->GetRenderState(state, &value);
        return value;
    }

    static DWORD riverShader;
};

DWORD EffectsTest::riverShader = 0;

// ---- Sky ------------------------------------------------------------------------------------

TEST_F(EffectsTest, EachSkyFaceIsSeenInItsDirection) {
    struct Look {
        D3DXVECTOR3 direction, up;
        DWORD colour;
        const char* face;
    };
    const Look looks[] = {
        {{0, 0, 1}, {0, 1, 0}, 0xFF0000, "front"}, {{0, 0, -1}, {0, 1, 0}, 0x00FF00, "back"},
        {{-1, 0, 0}, {0, 1, 0}, 0x0000FF, "left"}, {{1, 0, 0}, {0, 1, 0}, 0xFFFF00, "right"},
        {{0, 1, 0}, {0, 0, 1}, 0x00FFFF, "up"},    {{0, -1, 0}, {0, 0, 1}, 0xFF00FF, "down"},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.face);
        BeginScene();
        SetView(LookAt(D3DXVECTOR3(0, 0, 0), look.direction, look.up));
        g_SkyBox.Render(display.device, 0);
        display.EndFrame();
        for (UINT x : {10u, 32u, 54u}) EXPECT_EQ(look.colour, display.ReadPixel(x, 32)) << x;
        for (UINT y : {10u, 54u}) EXPECT_EQ(look.colour, display.ReadPixel(32, y)) << y;
    }
}

TEST_F(EffectsTest, TheSkyIgnoresTheEyesPositionAndLeavesTheViewAsItFoundIt) {
    // Far outside the box, looking away from it: only a view without translation sees the front.
    const D3DMATRIX view = LookAt(D3DXVECTOR3(300, -200, 5000), D3DXVECTOR3(300, -200, 6000), D3DXVECTOR3(0, 1, 0));
    BeginScene();
    SetView(view);
    g_SkyBox.Render(display.device, 0);
    display.EndFrame();
    EXPECT_EQ(kRed, display.ReadPixel(32, 32));
    D3DMATRIX after;
    display.device->GetTransform(D3DTS_VIEW, &after);
    EXPECT_EQ(0, std::memcmp(&view, &after, sizeof(view)));

    // A sky beyond the count draws nothing.
    BeginScene();
    g_SkyBox.Render(display.device, 1);
    g_SkyBox.Render(display.device, -1);
    display.EndFrame();
    EXPECT_EQ(kBlack, display.ReadPixel(32, 32));
}

// ---- Road lights ----------------------------------------------------------------------------

TEST_F(EffectsTest, InitWithoutTheRibbonProgramLeavesNoShader) {
    EXPECT_EQ(0u, g_ShaderAfterInit);
    ASSERT_NE(0u, riverShader) << "the test's copy of the ribbon program did not assemble";
}

TEST_F(EffectsTest, TheRibbonsScrollByTheirPhaseAndAreBuiltOnlyByTheTwoUpdatesAfterALoad) {
    LoadRoads();
    EXPECT_EQ(0, g_RoadManager.selectedRoad);
    EXPECT_EQ(2, g_RoadManager.rebuildCount);
    EXPECT_GE(g_RoadManager.roads[0].texture.index, 0);
    StartRecordingCalls(display.device, kPhaseRegister);
    g_RoadManager.Update(0.0f);
    g_RoadManager.Update(0.0f);
    // Outline and ribbon of the one road with a whole segment, twice.
    EXPECT_EQ(4, StopRecordingCalls(display.device).vertexBuffersCreated);
    EXPECT_EQ(0, g_RoadManager.rebuildCount);
    EXPECT_EQ(49, g_RoadManager.roads[0].pairCount);
    // At x = -150 (column 22), a quarter of the way along: red at phase 0.
    DrawRoads();
    EXPECT_EQ(kRed, display.ReadPixel(22, 32));
    EXPECT_EQ(kBlack, display.ReadPixel(22, 10)); // beside the ribbon

    // Half a repetition later the green half has moved there. The frame made no buffer and
    // loaded the phase once, for the one strip it drew: 48 triangles a segment.
    StartRecordingCalls(display.device, kPhaseRegister);
    g_RoadManager.Update(1.0f);
    DrawRoads();
    const DeviceCalls calls = StopRecordingCalls(display.device);
    EXPECT_FLOAT_EQ(0.5f, g_RoadManager.roads[0].phase);
    EXPECT_EQ(kGreen, display.ReadPixel(22, 32));
    EXPECT_EQ(0, calls.vertexBuffersCreated);
    EXPECT_EQ(1, calls.watchedConstantLoads);
    ASSERT_EQ(1, calls.drawCount);
    EXPECT_EQ(D3DPT_TRIANGLESTRIP, calls.draws[0].type);
    EXPECT_EQ(96u, calls.draws[0].primitiveCount);
    EXPECT_EQ(riverShader, calls.draws[0].vertexShader);

    // The open road's last segment (x 0 to 300, columns 32 to 51) fades out: bright where it
    // starts, dim over black near its end.
    const auto brightness = [](DWORD pixel) { return (pixel >> 16) + ((pixel >> 8) & 0xFF); };
    EXPECT_GT(brightness(display.ReadPixel(34, 32)), 0xC0u);
    EXPECT_LT(brightness(display.ReadPixel(50, 32)), 0x30u);
}

TEST_F(EffectsTest, RoadsWithoutAWholeSegmentDrawNothing) {
    LoadRoads();
    g_RoadManager.roads[0].pointCount = 0; // only the short roads are left
    StartRecordingCalls(display.device, kPhaseRegister);
    g_RoadManager.Update(0.0f);
    g_RoadManager.Update(0.0f);
    DrawRoads();
    const DeviceCalls calls = StopRecordingCalls(display.device);
    EXPECT_EQ(0, g_RoadManager.roads[1].pairCount);
    EXPECT_EQ(0, g_RoadManager.roads[1].segmentCount);
    EXPECT_EQ(0, calls.vertexBuffersCreated);
    EXPECT_EQ(0, calls.drawCount);
    for (UINT x : {6u, 16u, 32u}) EXPECT_EQ(kBlack, display.ReadPixel(x, 32)) << x;
}

TEST_F(EffectsTest, WithoutTheShaderTheRibbonsAreLeftOutAndTheSceneDrawsOn) {
    LoadRoads();
    g_RoadManager.Update(0.0f);
    g_RoadManager.Update(0.0f);
    g_RiverShader = 0;
    BeginScene();
    StartRecordingCalls(display.device, kPhaseRegister);
    g_RoadManager.Render(display.device);
    EXPECT_EQ(0, StopRecordingCalls(display.device).drawCount);
    EXPECT_EQ(0xFF191919u, RenderState(D3DRS_AMBIENT));
    EXPECT_EQ(static_cast<DWORD>(TRUE), RenderState(D3DRS_LIGHTING));
    EXPECT_EQ(static_cast<DWORD>(TRUE), RenderState(D3DRS_ZWRITEENABLE));
    EXPECT_EQ(static_cast<DWORD>(FALSE), RenderState(D3DRS_ALPHABLENDENABLE));
    EXPECT_EQ(static_cast<DWORD>(FALSE), RenderState(D3DRS_ALPHATESTENABLE));
    EXPECT_EQ(static_cast<DWORD>(D3DBLEND_ONE), RenderState(D3DRS_DESTBLEND));
    display.EndFrame();
    EXPECT_EQ(kBlack, display.ReadPixel(22, 32));

    // What the scene draws next still appears.
    BeginScene();
    g_RoadManager.Render(display.device);
    display.device->SetRenderState(D3DRS_LIGHTING, FALSE);
    g_SkyBox.Render(display.device, 0); // looking down: the floor of the box
    display.EndFrame();
    EXPECT_EQ(0xFF00FFu, display.ReadPixel(22, 32));
}

// ---- Spray ----------------------------------------------------------------------------------

TEST_F(EffectsTest, APoolAskedForMoreThan800IsHeldTo800) {
    auto spray = std::make_unique<ParticleSystem>();
    spray->Init(display.device, 5000, 1);
    EXPECT_EQ(kMaxParticles, spray->maxCount);
    const VertexBufferSlot* slot = g_BufferPool.VertexSlot(spray->vertexBuffer.id);
    ASSERT_NE(nullptr, slot);
    EXPECT_EQ(static_cast<UINT>(kMaxParticles * 6 * sizeof(SceneVertex)), slot->length);
    for (int i = 0; i < kMaxParticles + 1; ++i) spray->Emit(0, 0, 100, 0, 0, 0, 0, 1, 1, 30, 255, 13.5f);
    EXPECT_EQ(kMaxParticles, spray->liveCount);
}

TEST_F(EffectsTest, SprayAddsItsLightAboveTheEmitter) {
    auto spray = std::make_unique<ParticleSystem>();
    spray->Init(display.device, 800, 1);
    spray->texture = LoadArchiveTexture("Texture/", "white.tga");
    ASSERT_GE(spray->texture.index, 0);
    // Straight up from the emitter at the origin, half alpha, for four units of time.
    spray->Emit(0, 0, 0, 0, 0.5f, 0, 20.0f, 15.0f, 15.0f, 30.0f, 128.0f, 13.5f);
    for (int i = 0; i < 4; ++i) spray->Update(1.0f);
    // Gravity bent the direction from 0.5 to 0.18: 20 x (0.42 + 0.34 + 0.26 + 0.18) up.
    ASSERT_NEAR(24.0f, spray->particles[0].position.y, 0.01f);

    // Eye 100 units before the emitter's column, level with the particle: its square spans
    // rows 27 to 36 and columns 27 to 36; the emitter is at row 40.
    SetView(LookAt(D3DXVECTOR3(0, 24, -100), D3DXVECTOR3(0, 24, 0), D3DXVECTOR3(0, 1, 0)));
    const D3DCOLOR background = 0x000064;
    BeginScene(background);
    IDirect3DDevice8* device = display.device;
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    spray->Render(90.0f, 0.0f, device);
    display.EndFrame();
    // Grey 128 at alpha 128 adds about 64 to every channel of the dark blue.
    const DWORD lit = display.ReadPixel(32, 32);
    EXPECT_TRUE(Near(lit, 0x4040A4, 3)) << std::hex << lit;
    EXPECT_EQ(background, display.ReadPixel(32, 40));
    EXPECT_EQ(background, display.ReadPixel(20, 32));
}

} // namespace
