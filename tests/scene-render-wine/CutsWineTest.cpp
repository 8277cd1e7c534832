// The passes that draw into render targets of their own and the cuts on a real device: a pass
// whose target is missing or refused is left out and changes nothing; a cut draws the last
// picture into the fader's target and fades from it, whether or not a reflection pass ever
// ran, and gives a plain cut when the picture could not be drawn; a device reset ends a fade
// and the targets come back after it.
#include <vector>

#include "SceneRenderFixture.h"
#include "scene/SceneApp.h"
#include "scene/SceneGlobals.h"
#include "scene/fader/ScreenFader.h"

using scene_render_media::kLevel;
using scene_render_media::kWallSize;
using scene_render_media::kWallX;
using scene_render_media::kWallZ;

namespace {

// The wall's middle and the sky above it, as the camera of the fixture sees them.
const D3DXVECTOR3 kWallMiddle(kWallX, kLevel + kWallSize / 2.0f, kWallZ);
const D3DXVECTOR3 kAboveWall(kWallX, kLevel + kWallSize + 1.0f, kWallZ);

bool Red(const Rgb& c) { return c.r > 200 && c.g < 40 && c.b < 40; }

} // namespace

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
        DrawScene();
        EXPECT_TRUE(SameRenderTargetAsBackBuffer());
    }
    g_ReflectionTexture = texture;
    g_ReflectionDepth = depth;

    // With both the snapshot holds the picture: the wall stands red where the camera sees it.
    ASSERT_NE(nullptr, g_ScreenFader.texture);
    EXPECT_TRUE(g_App.SnapshotRender(device));
    EXPECT_TRUE(SameRenderTargetAsBackBuffer());
    const std::vector<DWORD> snapshot = ReadTexels(g_ScreenFader.texture, kFaderTextureSize);
    ASSERT_EQ(static_cast<size_t>(kFaderTextureSize * kFaderTextureSize), snapshot.size());
    UINT x, y;
    ScreenPoint(kWallMiddle, view, kFaderTextureSize, kFaderTextureSize, &x, &y);
    const Rgb wall = Channels(snapshot[y * kFaderTextureSize + x]);
    EXPECT_TRUE(Red(wall)) << wall << " at " << x << "," << y;
}

TEST_F(SceneRenderTest, ASnapshotThatCannotBeDrawnGivesAPlainCut) {
    IDirect3DDevice8* device = display.device;
    IDirect3DTexture8* const texture = g_ScreenFader.texture;
    IDirect3DSurface8* const depth = g_ScreenFader.depth;
    ASSERT_NE(nullptr, texture);
    ASSERT_NE(nullptr, depth);
    // A depth surface smaller than the target makes the device refuse the pair.
    IDirect3DSurface8* smallDepth = nullptr;
    ASSERT_EQ(S_OK, device->CreateDepthStencilSurface(TestDevice::kWidth, TestDevice::kHeight, kDepthFormat,
                                                      D3DMULTISAMPLE_NONE, &smallDepth));
    struct Case {
        const char* what;
        IDirect3DTexture8* texture;
        IDirect3DSurface8* depth;
    };
    const Case cases[] = {
        {"no texture", nullptr, depth},
        {"no depth surface", texture, nullptr},
        {"target refused", texture, smallDepth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_ScreenFader.texture = c.texture;
        g_ScreenFader.depth = c.depth;
        EXPECT_FALSE(g_App.SnapshotRender(device));
        EXPECT_TRUE(SameRenderTargetAsBackBuffer());
        g_ScreenFader.alpha = 0.0f;
        g_App.NextShot(device);
        EXPECT_EQ(0.0f, g_ScreenFader.alpha) << "a fade from a picture that was never drawn";
        EXPECT_TRUE(SameRenderTargetAsBackBuffer());
    }
    g_ScreenFader.texture = texture;
    g_ScreenFader.depth = depth;
    smallDepth->Release();
}

TEST_F(SceneRenderTest, ACutFadesFromTheLastPictureEvenWithoutAReflectionPass) {
    IDirect3DDevice8* device = display.device;
    // A run whose reflection target could not be made: no darkening pass has ever borrowed
    // the fader, which is still as constructed.
    IDirect3DTexture8* const reflection = g_ReflectionTexture;
    g_ReflectionTexture = nullptr;
    g_ScreenFader.useTexture = 0;
    g_ScreenFader.red = g_ScreenFader.green = g_ScreenFader.blue = 255;
    UINT wallX, wallY, skyX, skyY;
    ScreenPoint(kWallMiddle, view, TestDevice::kWidth, TestDevice::kHeight, &wallX, &wallY);
    ScreenPoint(kAboveWall, view, TestDevice::kWidth, TestDevice::kHeight, &skyX, &skyY);

    // The ending shot sees the wall; the cut snapshots it and the new shot turns away.
    g_App.NextShot(device);
    EXPECT_EQ(255.0f, g_ScreenFader.alpha);
    const D3DXVECTOR3 eye(0.0f, kLevel + 3.0f, 0.0f);
    SetView(LookFrom(eye, eye + D3DXVECTOR3(1.0f, 0.0f, 0.0f)));

    // In the frame of the cut the picture is the last one alone: the wall, and the black
    // of the scene's clear above it.
    g_App.Render(device);
    const Rgb wall = Channels(display.ReadPixel(wallX, wallY));
    const Rgb sky = Channels(display.ReadPixel(skyX, skyY));
    EXPECT_TRUE(Red(wall)) << wall;
    EXPECT_TRUE(Near(sky, {0, 0, 0}, 16)) << sky;

    // Halfway through the fade the last picture lies over the new one at half strength.
    g_ScreenFader.alpha = 0.0f;
    g_App.Render(device);
    const Rgb fresh = Channels(display.ReadPixel(wallX, wallY));
    g_ScreenFader.alpha = 127.5f;
    g_App.Render(device);
    const Rgb mixed = Channels(display.ReadPixel(wallX, wallY));
    const Rgb expected = {(fresh.r * 128 + wall.r * 127) / 255, (fresh.g * 128 + wall.g * 127) / 255,
                          (fresh.b * 128 + wall.b * 127) / 255};
    EXPECT_TRUE(Near(mixed, expected, 8)) << mixed << " from " << fresh << " and " << wall;
    g_ReflectionTexture = reflection;
}

TEST_F(SceneRenderTest, ADeviceResetEndsARunningFadeAndTheTargetsComeBack) {
    IDirect3DDevice8* device = display.device;
    g_ScreenFader.alpha = 200.0f;
    g_App.ReleaseDefaultPoolObjects();
    // The snapshot went with the fader's texture.
    EXPECT_EQ(0.0f, g_ScreenFader.alpha);
    EXPECT_EQ(nullptr, g_ScreenFader.texture);
    EXPECT_EQ(nullptr, g_ReflectionTexture);

    // Nothing of the scene's is left in the device's own memory: the device resets (the
    // test's own depth surface goes and comes back around it).
    backBufferDepth->Release();
    backBufferDepth = nullptr;
    const HRESULT reset = display.Reset();
    if (FAILED(reset)) {
        // A device that did not reset stays lost: the suite's later tests find no device.
        display.Destroy();
        FAIL() << "the device did not reset (" << reset << "): a default-pool object outlived the release";
    }
    backBufferDepth = display.AttachDepthBuffer(kDepthFormat);
    ASSERT_NE(nullptr, backBufferDepth);

    // As after the saver's own reset: the device set-up makes the targets again.
    g_App.InitD3DDevice(device);
    EXPECT_NE(nullptr, g_ReflectionTexture);
    EXPECT_NE(nullptr, g_ReflectionDepth);
    EXPECT_NE(nullptr, g_ScreenFader.texture);
    EXPECT_NE(nullptr, g_ScreenFader.depth);
    EXPECT_EQ(0.0f, g_ScreenFader.alpha);
}
