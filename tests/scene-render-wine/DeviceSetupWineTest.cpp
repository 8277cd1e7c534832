// SceneApp::InitD3DDevice on a real device: the states, material, light and projection it
// leaves, read back from the device; the water quality it decides from the device's caps, and
// the caustic set that quality makes LoadTextures load.
#include <cstdio>
#include <cstring>
#include <vector>

#include "CapsOverride.h"
#include "SceneRenderFixture.h"
#include "render/TextureManager.h"
#include "scene/SceneApp.h"
#include "scene/SceneGlobals.h"
#include "tests/scene-map/SceneProjection.h"

namespace {

// One table of these serves twice: to set wrong values before the call and to name the right ones
// after it.
struct RenderStateValue {
    D3DRENDERSTATETYPE state;
    DWORD value;
};

struct StageStateValue {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE state;
    DWORD value;
};

// Direct3D takes float render states such as the fog distances as a DWORD with the same bits, not
// as a converted number: 2200.0f travels as 0x45098000. The memcpy reads those bits without
// breaking the aliasing rules.
DWORD Bits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Exact comparison without a tolerance, as the colours are expected back from the device just as
// they were set.
bool SameColour(const D3DCOLORVALUE& a, const D3DCOLORVALUE& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

TEST_F(SceneRenderTest, InitD3DDeviceLeavesTheScenesStatesMaterialLightAndProjection) {
    IDirect3DDevice8* device = display.device;
    // What the device holds afterwards: the fog, the texture stages, the alpha test, the
    // filters and wrapping, and depth, culling and lighting left off.
    const RenderStateValue renderStates[] = {
        {D3DRS_FOGSTART, Bits(0.0f)},      {D3DRS_FOGEND, Bits(2200.0f)},
        {D3DRS_FOGVERTEXMODE, D3DFOG_NONE}, {D3DRS_FOGTABLEMODE, D3DFOG_LINEAR},
        {D3DRS_FOGCOLOR, 0xFFA0A0A0},      {D3DRS_ALPHAREF, 48},
        {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL}, {D3DRS_DITHERENABLE, TRUE},
        {D3DRS_NORMALIZENORMALS, TRUE},    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
        {D3DRS_ZENABLE, FALSE},            {D3DRS_CULLMODE, D3DCULL_NONE},
        {D3DRS_LIGHTING, FALSE},
    };
    // A vector, because the per-stage filter and wrapping entries are appended below; the two
    // loops that use it need the complete list.
    std::vector<StageStateValue> stageStates = {
        {1, D3DTSS_TEXCOORDINDEX, 0},
        {0, D3DTSS_COLORARG1, D3DTA_TEXTURE}, {0, D3DTSS_COLOROP, D3DTOP_MODULATE},
        {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
        {1, D3DTSS_COLORARG1, D3DTA_TEXTURE}, {1, D3DTSS_COLOROP, D3DTOP_MODULATE},
        {1, D3DTSS_COLORARG2, D3DTA_CURRENT}, {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
    };
    for (DWORD stage = 0; stage < 4; ++stage) {
        stageStates.push_back({stage, D3DTSS_MINFILTER, D3DTEXF_LINEAR});
        stageStates.push_back({stage, D3DTSS_MAGFILTER, D3DTEXF_LINEAR});
        // Stages 2 and 3 are checked for their min and mag filters only; the mip filter and
        // wrapping are expected on stages 0 and 1.
        if (stage > 1) continue;
        stageStates.push_back({stage, D3DTSS_MIPFILTER, D3DTEXF_LINEAR});
        stageStates.push_back({stage, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP});
        stageStates.push_back({stage, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP});
    }

    // Every value moved away first, so what is read back is what the call set.
    for (const RenderStateValue& s : renderStates) device->SetRenderState(s.state, s.value ^ 1);
    // Flipping the lowest bit gives a different value whatever the expected one is: TRUE becomes
    // FALSE, 48 becomes 49. A state the call leaves alone then fails the comparison.
    for (const StageStateValue& s : stageStates) device->SetTextureStageState(s.stage, s.state, s.value ^ 1);
    const D3DMATERIAL8 noMaterial = {};
    device->SetMaterial(&noMaterial);
    // Type and enabling are set opposite to what is expected, so a directional light that is
    // switched on can only come from the call.
    D3DLIGHT8 otherLight = {};
    otherLight.Type = D3DLIGHT_POINT;
    otherLight.Range = 1.0f;
    device->SetLight(0, &otherLight);
    device->LightEnable(0, FALSE);
    D3DXMATRIX scrambled;
    D3DXMatrixIdentity(&scrambled);
    // The offset makes both transforms differ from the identity; without it the world check below
    // would pass even if the call never set that matrix.
    scrambled._41 = 5.0f;
    device->SetTransform(D3DTS_WORLD, &scrambled);
    device->SetTransform(D3DTS_PROJECTION, &scrambled);

    // An assertion, since the values read back below mean nothing if the set-up failed.
    ASSERT_EQ(S_OK, g_App.InitD3DDevice(device));

    for (const RenderStateValue& s : renderStates) EXPECT_EQ(s.value, RenderState(s.state)) << "render state " << s.state;
    for (const StageStateValue& s : stageStates)
        EXPECT_EQ(s.value, StageState(s.stage, s.state)) << "stage " << s.stage << " state " << s.state;

    // Cleared first, so a read that fails leaves zeros, which the non-zero expectations below
    // reject.
    D3DMATERIAL8 material = {};
    device->GetMaterial(&material);
    EXPECT_TRUE(SameColour({0.95f, 0.95f, 0.95f, 1.0f}, material.Diffuse));
    EXPECT_TRUE(SameColour({0.45f, 0.45f, 0.45f, 1.0f}, material.Ambient));
    EXPECT_TRUE(SameColour({0.8f, 0.8f, 0.8f, 1.0f}, material.Specular));
    EXPECT_TRUE(SameColour({0.0f, 0.0f, 0.0f, 0.0f}, material.Emissive));
    EXPECT_EQ(25.0f, material.Power);

    D3DLIGHT8 light = {};
    device->GetLight(0, &light);
    EXPECT_EQ(D3DLIGHT_DIRECTIONAL, light.Type);
    EXPECT_TRUE(SameColour({0.65f, 0.65f, 0.75f, 0.0f}, light.Diffuse));
    EXPECT_TRUE(SameColour({0.95f, 0.95f, 0.95f, 0.0f}, light.Specular));
    EXPECT_TRUE(SameColour({0.45f, 0.45f, 0.55f, 0.0f}, light.Ambient));
    // The direction is compared as given. It is not of unit length (about 0.85), so normalising it
    // in the set-up would fail here.
    EXPECT_EQ(0.55f, light.Direction.x);
    EXPECT_EQ(-0.65f, light.Direction.y);
    EXPECT_EQ(0.05f, light.Direction.z);
    BOOL enabled = FALSE;
    device->GetLightEnable(0, &enabled);
    EXPECT_TRUE(enabled);

    D3DXMATRIX world, projection, identity;
    D3DXMatrixIdentity(&identity);
    device->GetTransform(D3DTS_WORLD, &world);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    EXPECT_EQ(identity, world);
    // 54 by 44 degrees, near 0.05, far 1000, _44 left at 1 as the frame's projection has it.
    const D3DXMATRIX expected = SceneProjection();
    // Index i walks the matrix row by row, for example 6 is row 1, column 2. The comparison allows
    // for rounding because the expected scales are computed from tangents.
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(expected.m[i / 4][i % 4], projection.m[i / 4][i % 4]) << i;
}

TEST_F(SceneRenderTest, WaterQualityFollowsTheCapsAndPicksTheCausticSetAtLoading) {
    IDirect3DDevice8* device = display.device;
    struct Case {
        const char* what;
        DWORD opsRemoved;
        DWORD shaderVersion; // 0: the device's own
        int failCaps;
        uint8_t quality;
    };
    // This device has vertex shaders 1.1 and the bump-environment op.
    const Case cases[] = {
        {"the device's own caps", 0, 0, 0, 1},
        {"no bump-environment op", D3DTEXOPCAPS_BUMPENVMAP, 0, 0, 0},
        {"vertex shaders 1.0", 0, D3DVS_VERSION(1, 0), 0, 0},
        {"caps that cannot be read", 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Start from the opposite quality, so a call that leaves the global untouched is caught.
        g_WaterQuality = c.quality ^ 1;
        // The limits must be in place before the set-up asks for the caps, and each call replaces
        // the limits of the case before. They come off right after it, so the loading below and
        // later tests use the object's own methods.
        LimitDeviceCaps(display.d3d, c.opsRemoved, c.shaderVersion, c.failCaps);
        g_App.InitD3DDevice(device);
        RestoreDeviceCaps(display.d3d);
        EXPECT_EQ(c.quality, g_WaterQuality);

        // Loading has to follow the set-up, because the quality just decided selects the folder
        // and the file names.
        g_App.LoadTextures(device);
        // The bump set of "Texture/Water/" or the colour set of "Texture/Water2/", from frame 0.
        for (int i = 0; i < 2; ++i) {
            char name[64];
            // For frame 1 this gives Texture/Water/CAUST01_ddn.jpg at quality 1 and
            // Texture/Water2/CAUST01.jpg at quality 0. The format with the longer result needs 29
            // characters, well within the buffer.
            std::snprintf(name, sizeof name, c.quality ? "Texture/Water/CAUST%02d_ddn.jpg" : "Texture/Water2/CAUST%02d.jpg",
                          i);
            const TextureRef& frame = g_CausticTextures[i];
            EXPECT_STREQ(name, frame.name);
            EXPECT_STREQ(c.quality ? "Texture/Water/" : "Texture/Water2/", frame.folder);
            // A matching name shows only which file was chosen; this shows that the manager has a
            // texture for it.
            EXPECT_NE(nullptr, g_TextureManager.GetTexture(frame)) << name;
        }
    }
}
