// The caustic bump maps on a real device, loaded as the texture table loads a JPEG (DXT5):
// the bump stage reads their offsets as unsigned, so the 0.5 centre shifts the reflection
// by half the water's bump scale (0.04), the 0.02 that its screen mapping allows for.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "d3dx/D3dxTexture.h"
#include "tests/render-wine/TestDevice.h"

namespace {

constexpr float kBumpScale = 0.04f;
// With 256 texels a side, column x stores exactly x in eight bits, so one step of red or green is
// 1/256 of the texture.
constexpr UINT kCoordinateSide = 256;

// Appends the file to bytes, which the caller passes in empty. A file that is missing or has no
// content gives false.
bool ReadStaged(const std::string& member, std::vector<BYTE>* bytes)
{
    FILE* file = fopen((std::string(EFFECTS_STAGED_DIR) + "/" + member).c_str(), "rb");
    if (!file) return false;
    BYTE buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) bytes->insert(bytes->end(), buffer, buffer + got);
    fclose(file);
    return !bytes->empty();
}

// A texture whose red and green are its u and v, 0..255 across.
IDirect3DTexture8* CoordinateTexture(IDirect3DDevice8* device)
{
    // The caller owns the returned texture and has to release it; nullptr means that it could not
    // be created.
    IDirect3DTexture8* texture = nullptr;
    if (FAILED(device->CreateTexture(kCoordinateSide, kCoordinateSide, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture)))
        return nullptr;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
        for (UINT y = 0; y < kCoordinateSide; ++y) {
            // Pitch is in bytes and may be larger than the width times four, so the row is found
            // through a byte pointer before the cast to DWORD.
            DWORD* row = reinterpret_cast<DWORD*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
            for (UINT x = 0; x < kCoordinateSide; ++x) row[x] = 0xFF000000u | (x << 16) | (y << 8);
        }
        texture->UnlockRect(0);
    }
    return texture;
}

// The field order has to follow kQuadFormat: a transformed position with rhw, then two pairs of
// texture coordinates. The device reads this memory directly, with sizeof(QuadVertex) as its
// stride.
struct QuadVertex {
    float x, y, z, rhw;
    float u0, v0, u1, v1;
};
constexpr DWORD kQuadFormat = D3DFVF_XYZRHW | D3DFVF_TEX2;

void DrawQuad(IDirect3DDevice8* device)
{
    // Direct3D 8 puts pixel centres at whole coordinates and texel centres at halves, so the
    // corners are moved by -0.5. The coordinate texture is shown from 0.25 to 0.75, which leaves a
    // margin wider than the largest shift of 0.04; a lookup never wraps round and turns a small
    // shift into a jump.
    const float w = static_cast<float>(TestDevice::kWidth), h = static_cast<float>(TestDevice::kHeight);
    // The bump tile across the quad; the middle half of the coordinate texture under it.
    const QuadVertex quad[4] = {{-0.5f, -0.5f, 0.5f, 1, 0, 0, 0.25f, 0.25f},
                                {w - 0.5f, -0.5f, 0.5f, 1, 1, 0, 0.75f, 0.25f},
                                {-0.5f, h - 0.5f, 0.5f, 1, 0, 1, 0.25f, 0.75f},
                                {w - 0.5f, h - 0.5f, 0.5f, 1, 1, 1, 0.75f, 0.75f}};
    device->SetVertexShader(kQuadFormat);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(QuadVertex));
}

DWORD FloatBits(float value)
{
    // SetTextureStageState takes a DWORD, and the bump matrix expects a float's bits in it. A
    // plain conversion would turn 0.04 into 0.
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

class WaterBump : public DeviceSuite {};

TEST_F(WaterBump, CentredOffsetsShiftTheLookupByHalfTheBumpScale)
{
    IDirect3DDevice8* device = display.device;
    std::vector<BYTE> bytes;
    ASSERT_TRUE(ReadStaged("Texture/Water/CAUST00_ddn.jpg", &bytes));
    IDirect3DTexture8* bump = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), static_cast<UINT>(bytes.size()), 0, 0, 0, 0,
                                                  D3DFMT_DXT5, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                                  nullptr, &bump),
              S_OK);
    IDirect3DTexture8* coordinates = CoordinateTexture(device);
    ASSERT_NE(coordinates, nullptr);

    // Where each pixel looks without the bump.
    display.BeginFrame();
    device->SetTexture(0, coordinates);
    // The second coordinate set is used here on stage 0 and later on stage 1, so both frames look
    // up the same places and differ by the bump alone.
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 1);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    DrawQuad(device);
    display.EndFrame();
    // The first frame is copied out, row by row, before the second one is drawn over it.
    std::vector<DWORD> plain;
    for (UINT y = 0; y < TestDevice::kHeight; ++y)
        for (UINT x = 0; x < TestDevice::kWidth; ++x) plain.push_back(display.ReadPixel(x, y));

    // The water's stages: the bump frame on stage 0 perturbs stage 1's lookup.
    display.BeginFrame();
    device->SetTexture(0, bump);
    // Back to the first coordinate set, which spreads one bump tile over the whole quad.
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_BUMPENVMAP);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    // Only the diagonal is set, so the bump's first component moves u and its second moves v. A
    // component of 1 shifts by 0.04, one of 0.5 by 0.02.
    device->SetTextureStageState(0, D3DTSS_BUMPENVMAT00, FloatBits(kBumpScale));
    device->SetTextureStageState(0, D3DTSS_BUMPENVMAT01, FloatBits(0.0f));
    device->SetTextureStageState(0, D3DTSS_BUMPENVMAT10, FloatBits(0.0f));
    device->SetTextureStageState(0, D3DTSS_BUMPENVMAT11, FloatBits(kBumpScale));
    device->SetTexture(1, coordinates);
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // Stage 1 passes its texture through unchanged, so the red and green of a pixel are the u and
    // v that were really looked up.
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(1, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(1, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    DrawQuad(device);
    display.EndFrame();
    double shiftU = 0, shiftV = 0, spreadU = 0;
    // Runs in step with the pixel loops, which visit plain in the order it was filled, and ends as
    // the number of pixels.
    size_t i = 0;
    for (UINT y = 0; y < TestDevice::kHeight; ++y)
        for (UINT x = 0; x < TestDevice::kWidth; ++x, ++i) {
            const DWORD bumped = display.ReadPixel(x, y);
            // The channels become signed before the subtraction, so a shift to the left comes out
            // negative instead of huge. Red 69 against 64 gives 5/256 = 0.0195, close to the
            // expected 0.02.
            const double du = ((static_cast<int>(bumped >> 16) & 255) - (static_cast<int>(plain[i] >> 16) & 255)) / 256.0;
            const double dv = ((static_cast<int>(bumped >> 8) & 255) - (static_cast<int>(plain[i] >> 8) & 255)) / 256.0;
            shiftU += du;
            shiftV += dv;
            spreadU += du * du;
        }
    shiftU /= i;
    shiftV /= i;
    // Standard deviation of the shift: the mean of the squares less the square of the mean. A flat
    // bump map would move every pixel equally and give about 0.
    const double rippleU = std::sqrt(spreadU / i - shiftU * shiftU);
    std::printf("mean shift %.4f, %.4f; ripple %.4f\n", shiftU, shiftV, rippleU);
    // Had the stage read the offsets as signed around the centre, the mean would be near 0 and
    // fall outside the tolerance.
    EXPECT_NEAR(shiftU, 0.5 * kBumpScale, 0.005);
    EXPECT_NEAR(shiftV, 0.5 * kBumpScale, 0.005);
    EXPECT_GT(rippleU, 0.002) << "the water ripples";

    // The device holds a reference to a bound texture, so both are unbound before the test gives
    // up its own.
    device->SetTexture(0, nullptr);
    device->SetTexture(1, nullptr);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    coordinates->Release();
    bump->Release();
}

}  // namespace
