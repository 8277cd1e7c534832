// The reflection and the water on a real device: the reflection pass draws the map mirrored in
// the water plane and darkened into the reflection texture; the plain water (quality 0) shows
// that reflection where the mirrored wall lies, modulated by the current caustic frame; the
// bump-mapped water (quality 1) shows the reflection alone, its lookup shifted by the caustic
// frame's offsets through the bump matrix.
#include <cmath>
#include <cstring>
#include <vector>

#include "DeviceCallRecorder.h"
#include "SceneRenderFixture.h"
#include "scene/SceneApp.h"
#include "scene/SceneGlobals.h"
#include "scene/fader/ScreenFader.h"

using scene_render_media::kBumpFrames;
using scene_render_media::kLevel;
using scene_render_media::kWallX;
using scene_render_media::kWallZ;

namespace {

// The wall's image: 1 to 3 below the water at the wall's place; the empty water to its right.
const D3DXVECTOR3 kWallImage(kWallX, kLevel - 1.0f, kWallZ);
const D3DXVECTOR3 kClearWater(-kWallX, kLevel - 1.0f, kWallZ);

bool Reddish(DWORD pixel) {
    const Rgb c = Channels(pixel);
    return c.r > 100 && c.g < 60;
}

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

    // The wall's middle (2 above the water) appears where its image 2 below the water would.
    UINT x, y;
    ScreenPoint(D3DXVECTOR3(kWallX, kLevel - 2.0f, kWallZ), view, kReflectionTextureSize, kReflectionTextureSize, &x,
                &y);
    const Rgb wall = Channels(texels[y * kReflectionTextureSize + x]);
    // Red scaled by 1 - 125/255 plus dark blue at 125/255.
    EXPECT_TRUE(Near(wall, {kDarkened, 0, 10}, 12)) << wall << " at " << x << "," << y;
    // Where the wall itself stands the mirror shows no wall: the white sky, darkened.
    ScreenPoint(D3DXVECTOR3(kWallX, kLevel + 2.0f, kWallZ), view, kReflectionTextureSize, kReflectionTextureSize, &x,
                &y);
    EXPECT_NEAR(kDarkened, Channels(texels[y * kReflectionTextureSize + x]).g, 12) << x << "," << y;
    // The right side holds no wall either.
    ScreenPoint(kClearWater, view, kReflectionTextureSize, kReflectionTextureSize, &x, &y);
    EXPECT_NEAR(kDarkened, Channels(texels[y * kReflectionTextureSize + x]).g, 12);
    // The darkening reaches the target's far corner, beyond the back buffer's size.
    EXPECT_NEAR(kDarkened, Channels(texels[kReflectionTextureSize * kReflectionTextureSize - 1]).g, 12);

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
    ASSERT_NE(0u, g_WaterShader) << "the water shader did not load";
    UINT underX, underY, clearX, clearY;
    ScreenPoint(kWallImage, view, TestDevice::kWidth, TestDevice::kHeight, &underX, &underY);
    ScreenPoint(kClearWater, view, TestDevice::kWidth, TestDevice::kHeight, &clearX, &clearY);

    struct Case {
        int frame;
        Rgb under, clear; // reflection (darkened red or white) times the caustic colour
    };
    const Case cases[] = {
        {0, {kDarkened, 0, 0}, {kDarkened, kDarkened, 0}},  // yellow frame
        {1, {0, 0, 10}, {0, kDarkened, kDarkened + 10}},    // cyan frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        g_CausticFrame = c.frame;
        PaintReflection(D3DCOLOR_XRGB(255, 255, 255));
        DrawScene();
        const Rgb under = Channels(display.ReadPixel(underX, underY));
        const Rgb clear = Channels(display.ReadPixel(clearX, clearY));
        EXPECT_TRUE(Near(under, c.under, 16)) << under;
        EXPECT_TRUE(Near(clear, c.clear, 16)) << clear;
    }
    // The water leaves the second stage empty and the depth test on.
    IDirect3DBaseTexture8* stage1 = nullptr;
    display.device->GetTexture(1, &stage1);
    EXPECT_EQ(nullptr, stage1);
    if (stage1) stage1->Release();
    EXPECT_EQ(static_cast<DWORD>(TRUE), RenderState(D3DRS_ZENABLE));
}

TEST_F(SceneRenderTest, BumpedWaterShiftsTheReflectionByTheBumpMatrix) {
    ASSERT_NE(0u, g_WaterShader) << "the water shader did not load";
    IDirect3DDevice8* device = display.device;
    LoadCausticSet(1);
    // The bump matrix the frame update keeps; the update also points the view at the town.
    g_App.UpdateFrame(device, 1.0f);
    const float scale = g_BumpMatrix._11;
    EXPECT_FLOAT_EQ(0.04f, scale);
    SetView(CameraView());

    // A row through the middle of the wall's image, a column through it, and where the empty
    // water lies; the image's right and bottom edges are found from points inside it whatever
    // the shift (at most 9 pixels here).
    UINT imageX, imageY, clearX, clearY;
    ScreenPoint(D3DXVECTOR3(kWallX, kLevel - 2.0f, kWallZ), view, TestDevice::kWidth, TestDevice::kHeight, &imageX,
                &imageY);
    ScreenPoint(kClearWater, view, TestDevice::kWidth, TestDevice::kHeight, &clearX, &clearY);
    auto rightEdge = [&] {
        UINT x = imageX;
        while (x < TestDevice::kWidth && Reddish(display.ReadPixel(x, imageY))) ++x;
        return static_cast<float>(x);
    };
    auto bottomEdge = [&] {
        UINT y = imageY;
        while (y < TestDevice::kHeight && Reddish(display.ReadPixel(imageX, y))) ++y;
        return static_cast<float>(y);
    };
    auto draw = [&](int frame, float m11, float m12, float m21, float m22) {
        g_CausticFrame = frame;
        g_BumpMatrix._11 = m11;
        g_BumpMatrix._12 = m12;
        g_BumpMatrix._21 = m21;
        g_BumpMatrix._22 = m22;
        PaintReflection(D3DCOLOR_XRGB(255, 255, 255));
        DrawScene();
    };

    // Without offsets the lookup is not moved.
    draw(0, scale, 0.0f, 0.0f, scale);
    ASSERT_TRUE(Reddish(display.ReadPixel(imageX, imageY))) << "no wall image at " << imageX << "," << imageY;
    const float unshiftedRight = rightEdge(), unshiftedBottom = bottomEdge();

    // (u, v) are moved by (_11 du + _21 dv, _12 du + _22 dv); a larger u shows what lies to
    // the right, so the image moves left (up for v), by the shader's mapping of 0.49 (0.485)
    // of the texture per half screen. The shader divides by z, not w, which makes its mapping
    // 5 to 15% coarser than the screen at these depths: a pixel of rounding and 15% of the
    // shift are allowed.
    struct Case {
        int frame;
        float m11, m12, m21, m22;
    };
    const float big = 0.125f;
    const Case cases[] = {
        {1, scale, 0.0f, 0.0f, scale}, // du through the saver's matrix: left
        {2, scale, 0.0f, 0.0f, scale}, // dv through the saver's matrix: up
        {1, 0.0f, big, 0.0f, 0.0f},    // du through BUMPENVMAT01: up
        {2, 0.0f, 0.0f, big, 0.0f},    // dv through BUMPENVMAT10: left
    };
    const float pixelsPerUnitX = TestDevice::kWidth / 2.0f / 0.49f;
    const float pixelsPerUnitY = TestDevice::kHeight / 2.0f / 0.485f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " matrix " << c.m11 << " " << c.m12 << " " << c.m21
                                        << " " << c.m22);
        draw(c.frame, c.m11, c.m12, c.m21, c.m22);
        const float du = kBumpFrames[c.frame].du, dv = kBumpFrames[c.frame].dv;
        const float shiftX = -(c.m11 * du + c.m21 * dv) * pixelsPerUnitX;
        const float shiftY = -(c.m12 * du + c.m22 * dv) * pixelsPerUnitY;
        EXPECT_NEAR(unshiftedRight + shiftX, rightEdge(), 1.0f + 0.15f * std::fabs(shiftX));
        EXPECT_NEAR(unshiftedBottom + shiftY, bottomEdge(), 1.0f + 0.15f * std::fabs(shiftY));
        // Only the reflection shows: the frame's colour (full blue) tints nothing.
        const Rgb clear = Channels(display.ReadPixel(clearX, clearY));
        EXPECT_TRUE(Near(clear, kDarkenedWhite, 16)) << clear;
    }

    // The second stage selects the reflection rather than modulating it with the current
    // colour. The shader writes no diffuse colour, which Wine makes white, so the picture
    // cannot tell the two apart: the stages are read at the water's draw itself.
    StartRecordingCalls(device, 0);
    DrawScene();
    const DeviceCalls calls = StopRecordingCalls(device);
    int waterDraws = 0;
    for (int i = 0; i < calls.drawCount && i < RECORDED_DRAW_CAPACITY; ++i) {
        if (calls.draws[i].vertexShader != g_WaterShader) continue;
        ++waterDraws;
        EXPECT_EQ(static_cast<DWORD>(D3DTOP_BUMPENVMAP), calls.draws[i].colourOp[0]);
        EXPECT_EQ(static_cast<DWORD>(D3DTOP_SELECTARG1), calls.draws[i].colourOp[1]);
    }
    EXPECT_EQ(1, waterDraws);
}
