#pragma once
// The scene-render tests' shared fixture: one small device for the whole suite, set up and
// loaded by the saver's own InitD3DDevice, LoadScene and LoadTextures from this program's
// archive (the town of SceneRenderMedia.h), with a water sheet of the test's own in front of
// the camera; and the reads of pixels and texels the tests check.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "SceneRenderMedia.h"
#include "TestDevice.h"
#include "d3dx/D3dxMath.h"

struct Rgb {
    int r, g, b;
};
Rgb Channels(DWORD pixel);
// Each channel within tolerance of the expected one.
bool Near(const Rgb& pixel, const Rgb& expected, int tolerance);
std::ostream& operator<<(std::ostream& out, const Rgb& pixel);

// A full channel after the reflection's darkening pass: 255 x (1 - 125/255).
constexpr int kDarkened = 130;
// White as the darkened reflection holds it: the dark blue adds 20 x 125/255 to blue.
constexpr Rgb kDarkenedWhite = {kDarkened, kDarkened, kDarkened + 10};

D3DXMATRIX LookFrom(const D3DXVECTOR3& eye, const D3DXVECTOR3& at);
// Above the water at the origin, looking ahead (+z) and slightly down at it.
D3DXMATRIX CameraView();
// The pixel of a world point through view and the scene's projection on a width x height target.
void ScreenPoint(const D3DXVECTOR3& p, const D3DXMATRIX& view, UINT width, UINT height, UINT* x, UINT* y);

class SceneRenderTest : public DeviceSuite {
protected:
    static constexpr D3DFORMAT kDepthFormat = D3DFMT_D16;
    static IDirect3DSurface8* backBufferDepth;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // The view and the frustum planes the map is culled against.
    void SetView(const D3DXMATRIX& newView);
    // The caustic frames the saver loads for a water quality.
    void LoadCausticSet(uint8_t quality);
    // g_App.RenderScene inside a scene of its own.
    void DrawScene();
    // The sky the saver draws first covers every texel of the reflection; most tests paint it.
    void PaintReflection(D3DCOLOR colour);
    // A render-target texture's texels, 0x00RRGGBB, row by row; empty when it cannot be read.
    std::vector<DWORD> ReadTexels(IDirect3DTexture8* texture, int side);
    bool SameRenderTargetAsBackBuffer();
    DWORD RenderState(D3DRENDERSTATETYPE state);
    DWORD StageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state);

    D3DXMATRIX view;
};
