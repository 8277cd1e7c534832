// The sky inside the reflection: the reflection pass draws the sky box through the mirrored
// view without its translation, so the reflection holds the sky upside down around the camera
// (looking down, the bottom of the picture shows the sky's top face), turned with the camera
// and the same at any height or place above the water.
#include <cmath>
#include <vector>

#include "SceneRenderFixture.h"
#include "render/RenderMath.h"
#include "scene/SceneApp.h"
#include "scene/SceneGlobals.h"
#include "scene/sky/SkyBox.h"

using scene_render_media::kLevel;

namespace {

// The faces of this program's sky (the archive's six colours), darkened in the reflection.
constexpr Rgb kFront = {kDarkened, 0, 10};                 // red
constexpr Rgb kBack = {0, kDarkened, 10};                  // green
constexpr Rgb kRight = {kDarkened, kDarkened, 10};         // yellow
constexpr Rgb kUp = {0, kDarkened, kDarkened + 10};        // cyan
constexpr Rgb kDown = {kDarkened, 0, kDarkened + 10};      // magenta

// Texels near the middle and near the bottom edge of the reflection, on its centre column.
constexpr int kCentre = kReflectionTextureSize / 2;
constexpr int kNearBottom = kReflectionTextureSize - 4;

} // namespace

TEST_F(SceneRenderTest, ReflectionShowsTheSkyUpsideDownAroundTheCamera) {
    ASSERT_NE(nullptr, g_ReflectionTexture);
    g_SkyBox.skyCount = 1;
    IDirect3DDevice8* device = display.device;
    struct Case {
        const char* what;
        D3DXVECTOR3 eye;
        D3DXVECTOR3 heading; // horizontal, unit
        float pitch;         // degrees, up positive
        Rgb centre, nearBottom;
    };
    // The picture spans 22 degrees above and below the view; the box's sides reach 36.9
    // degrees above and below the horizon. Looking down 30 degrees the middle of the mirrored
    // picture sees 30 degrees up (the front) and its bottom 52 degrees up (the top face).
    const D3DXVECTOR3 ahead(0, 0, 1), behind(0, 0, -1), right(1, 0, 0);
    const Case cases[] = {
        {"low, ahead, down", {0, kLevel + 3, 0}, ahead, -30, kFront, kUp},
        {"high, ahead, down", {0, kLevel + 800, 0}, ahead, -30, kFront, kUp},
        {"elsewhere, ahead, down", {300, kLevel + 40, -200}, ahead, -30, kFront, kUp},
        {"high, ahead, steeply down", {0, kLevel + 800, 0}, ahead, -60, kUp, kUp},
        {"low, behind, steeply up", {0, kLevel + 3, 0}, behind, 50, kDown, kBack},
        {"low, right, level", {0, kLevel + 3, 0}, right, 0, kRight, kRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float pitch = c.pitch * kDegreesToRadians;
        const D3DXVECTOR3 direction(c.heading.x * std::cos(pitch), std::sin(pitch), c.heading.z * std::cos(pitch));
        SetView(LookFrom(c.eye, c.eye + direction));
        PaintReflection(D3DCOLOR_XRGB(255, 255, 255));
        device->BeginScene();
        g_App.RenderReflection(device);
        device->EndScene();
        const std::vector<DWORD> texels = ReadTexels(g_ReflectionTexture, kReflectionTextureSize);
        ASSERT_EQ(static_cast<size_t>(kReflectionTextureSize * kReflectionTextureSize), texels.size());
        const Rgb centre = Channels(texels[kCentre * kReflectionTextureSize + kCentre]);
        const Rgb nearBottom = Channels(texels[kNearBottom * kReflectionTextureSize + kCentre]);
        EXPECT_TRUE(Near(centre, c.centre, 16)) << centre;
        EXPECT_TRUE(Near(nearBottom, c.nearBottom, 16)) << nearBottom;
    }
    // The sky's own view change is undone: the pass leaves the camera's view.
    D3DXMATRIX after;
    device->GetTransform(D3DTS_VIEW, &after);
    EXPECT_EQ(view, after);
}
