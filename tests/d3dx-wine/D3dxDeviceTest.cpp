// The D3DX layer against a real Direct3D 8 device: textures of every format from
// files in memory, drawn and read back from a lockable back buffer, and an assembled
// vertex shader drawing through CreateVertexShader.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "../d3dx/ImageFiles.h"
#include "FailingCreateTexture.h"
#include "d3dx/D3dxShader.h"
#include "d3dx/D3dxTexture.h"

namespace {

// Four times the 64 texels of the main test picture, so each texel covers 4 by 4 pixels.
constexpr int kWidth = 256;
constexpr int kHeight = 256;

// One window and one device serve the whole suite. Render states, bound textures and shaders
// therefore carry over from one test to the next, and a test has to set the states it relies on.
class DeviceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "D3dxDeviceTest";
        RegisterClassA(&windowClass);
        window_ = CreateWindowA("D3dxDeviceTest", "D3dxDeviceTest", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
        d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
        // Leaves device_ null, which SetUp turns into a failure of each test; a failed
        // CreateDevice below is caught in the same way.
        if (!d3d_ || !window_) return;
        D3DDISPLAYMODE mode;
        d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
        D3DPRESENT_PARAMETERS present = {};
        present.Windowed = TRUE;
        present.SwapEffect = D3DSWAPEFFECT_DISCARD;
        present.BackBufferWidth = kWidth;
        present.BackBufferHeight = kHeight;
        // Windowed mode needs the desktop's format here. ReadPixel reads just X8R8G8B8, so the
        // pixel checks need a desktop in that format.
        present.BackBufferFormat = mode.Format;
        // Without this flag the back buffer cannot be locked and ReadPixel gets no pixel.
        present.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
        present.hDeviceWindow = window_;
        d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                           &present, &device_);
    }
    static void TearDownTestSuite() {
        if (device_) device_->Release();
        if (d3d_) d3d_->Release();
        if (window_) DestroyWindow(window_);
        device_ = nullptr;
        d3d_ = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so the tests can use device_
    // without checking it.
    void SetUp() override { ASSERT_NE(device_, nullptr) << "no Direct3D 8 device"; }

    // The back buffer's pixel at (x, y) as 0xRRGGBB.
    static uint32_t ReadPixel(int x, int y) {
        IDirect3DSurface8* back = nullptr;
        // Returned when the buffer, its format or the lock fails. A pixel that was read has its
        // top byte cleared, so it cannot equal this value.
        uint32_t pixel = 0xdeadbeef;
        if (FAILED(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back))) return pixel;
        D3DSURFACE_DESC desc;
        back->GetDesc(&desc);
        D3DLOCKED_RECT locked;
        if (desc.Format == D3DFMT_X8R8G8B8 && SUCCEEDED(back->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            // Rows are Pitch bytes apart, which may be more than the width times four. Pixel (192,
            // 64) is at 64 * Pitch + 768.
            std::memcpy(&pixel, static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
            // The top byte of X8R8G8B8 has no defined content, so it is dropped before colours are
            // compared.
            pixel &= 0xffffff;
            back->UnlockRect();
        }
        // GetBackBuffer added a reference, which must be given back whether or not the lock
        // worked.
        back->Release();
        return pixel;
    }

    static HWND window_;
    static IDirect3D8* d3d_;
    static IDirect3DDevice8* device_;
};

HWND DeviceTest::window_ = nullptr;
IDirect3D8* DeviceTest::d3d_ = nullptr;
IDirect3DDevice8* DeviceTest::device_ = nullptr;

// Compares blue, green and red separately and ignores the top byte. With a tolerance of 8,
// 0xf80000 is near 0xff0000 because the reds differ by 7.
bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > tolerance) return false;
    return true;
}

// Four solid quadrants: red, green / blue, white.
d3dx::Image Quadrants(int side, uint32_t alpha) {
    d3dx::Image image;
    image.Allocate(side, side);
    const uint32_t colours[4] = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
    // The lower half adds 2 to the colour index and the right half adds 1. With side 64, x = 40
    // and y = 10 give index 1, green; x = 10 and y = 40 give index 2, blue.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.Row(y)[x] = (alpha << 24) | colours[(y >= side / 2) * 2 + (x >= side / 2)];
    return image;
}

// A failing case prints the number of its kind, counted from 0, so Tga16 shows as 3.
enum class FileKind { Jpeg, Tga32, Tga24Rle, Tga16, Bmp, Png };

// Encodes the same picture in the given file format. The kinds that set TgaOptions change a local
// copy, so no setting passes from one call to the next.
std::vector<uint8_t> MakeFile(FileKind kind, const d3dx::Image& image) {
    image_files::TgaOptions tga;
    switch (kind) {
    case FileKind::Jpeg: return image_files::MakeJpeg(image, 95);
    case FileKind::Tga32: return image_files::MakeTga(image, tga);
    case FileKind::Tga24Rle: tga.bitsPerPixel = 24; tga.runLength = true; return image_files::MakeTga(image, tga);
    case FileKind::Tga16: tga.bitsPerPixel = 16; return image_files::MakeTga(image, tga);
    case FileKind::Bmp: return image_files::MakeBmp24(image);
    case FileKind::Png: return image_files::MakePng(image, true);
    }
    // Reached only by a value outside the enum.
    return {};
}

// A requested format of D3DFMT_UNKNOWN leaves the choice to the loader, and expected is then what
// it must pick for that kind of file. The tolerance is the allowed difference per colour channel.
struct FormatCase {
    FileKind file;
    D3DFORMAT requested;
    D3DFORMAT expected;
    int tolerance;
};

// The tolerances follow the loss in each path. Four-bit channels step by 255 / 15 = 17 and
// five-bit ones by about 8, while JPEG is lossy and gets 40. Uncompressed 8-bit paths must match
// exactly.
const FormatCase kFormatCases[] = {
    {FileKind::Jpeg, D3DFMT_UNKNOWN, D3DFMT_X8R8G8B8, 40},  {FileKind::Tga32, D3DFMT_UNKNOWN, D3DFMT_A8R8G8B8, 0},
    {FileKind::Tga16, D3DFMT_UNKNOWN, D3DFMT_A1R5G5B5, 8},  {FileKind::Png, D3DFMT_UNKNOWN, D3DFMT_A8R8G8B8, 0},
    {FileKind::Bmp, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 0},   {FileKind::Tga24Rle, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, 0},
    {FileKind::Jpeg, D3DFMT_R5G6B5, D3DFMT_R5G6B5, 40},     {FileKind::Bmp, D3DFMT_A1R5G5B5, D3DFMT_A1R5G5B5, 8},
    {FileKind::Tga32, D3DFMT_A4R4G4B4, D3DFMT_A4R4G4B4, 17}, {FileKind::Jpeg, D3DFMT_DXT1, D3DFMT_DXT1, 40},
    {FileKind::Tga32, D3DFMT_DXT3, D3DFMT_DXT3, 8},         {FileKind::Bmp, D3DFMT_DXT5, D3DFMT_DXT5, 8},
};

// Draws the texture over the whole back buffer with point sampling.
void DrawTexturedQuad(IDirect3DDevice8* device, IDirect3DTexture8* texture) {
    // The member order has to match the vertex format set below: a transformed position with rhw,
    // then one pair of texture coordinates.
    struct Vertex { float x, y, z, rhw, u, v; };
    // Direct3D 8 puts pixel centres at whole coordinates, so the quad runs from -0.5 to 255.5 to
    // line texels up with pixels. Pixel 64 then samples 64.5 / 256 * 64 = 16.1, inside texel 16 of
    // a 64-texel picture.
    const float w = kWidth - 0.5f, h = kHeight - 0.5f;
    const Vertex quad[4] = {{-0.5f, -0.5f, 0.5f, 1, 0, 0}, {w, -0.5f, 0.5f, 1, 1, 0},
                            {-0.5f, h, 0.5f, 1, 0, 1}, {w, h, 0.5f, 1, 1, 1}};
    // Grey is far from the four quadrant colours, so a quad that was not drawn fails the pixel
    // checks.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff808080u, 1.0f, 0);
    device->BeginScene();
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetTexture(0, texture);
    // The colour comes from the texture alone, since the vertices carry no diffuse colour to mix
    // in.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    // Without mip filtering just the top level is sampled, so the pixel checks say nothing about
    // the smaller levels.
    device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
    device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_TEX1);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
    device->EndScene();
    // The device holds a reference to a bound texture; unbinding it lets the caller's Release free
    // the texture.
    device->SetTexture(0, nullptr);
}

TEST_F(DeviceTest, TexturesOfEveryFormatWithFullMipChainsDrawTheirPicture) {
    d3dx::Image picture = Quadrants(64, 255);
    for (const FormatCase& c : kFormatCases) {
        SCOPED_TRACE(::testing::Message() << "file " << int(c.file) << " format " << c.requested);
        std::vector<uint8_t> file = MakeFile(c.file, picture);
        IDirect3DTexture8* texture = nullptr;
        D3DXIMAGE_INFO info = {};
        // The zero width, height and level count ask for the file's own size and a full mip chain.
        HRESULT result = D3DXCreateTextureFromFileInMemoryEx(
            device_, file.data(), static_cast<UINT>(file.size()), 0, 0, 0, 0, c.requested, D3DPOOL_MANAGED,
            D3DX_DEFAULT, D3DX_DEFAULT, 0, &info, nullptr, &texture);
        // A fatal check inside the loop, so a format that cannot be created also ends the run of
        // the cases after it.
        ASSERT_EQ(result, S_OK);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(info.Width, 64u);
        // The sides 64, 32, 16, 8, 4, 2 and 1 make seven levels, so level 6 is the single texel
        // checked below.
        EXPECT_EQ(texture->GetLevelCount(), 7u);
        D3DSURFACE_DESC top, last;
        texture->GetLevelDesc(0, &top);
        texture->GetLevelDesc(6, &last);
        EXPECT_EQ(top.Format, c.expected);
        EXPECT_EQ(top.Pool, D3DPOOL_MANAGED);
        EXPECT_EQ(top.Width, 64u);
        EXPECT_EQ(last.Width, 1u);
        DrawTexturedQuad(device_, texture);
        const uint32_t expected[4] = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
        // The middle of each quadrant, well away from the edges where JPEG and block compression
        // can mix neighbouring colours.
        const int probes[4][2] = {{kWidth / 4, kHeight / 4}, {3 * kWidth / 4, kHeight / 4},
                                  {kWidth / 4, 3 * kHeight / 4}, {3 * kWidth / 4, 3 * kHeight / 4}};
        for (int q = 0; q < 4; ++q) {
            uint32_t pixel = ReadPixel(probes[q][0], probes[q][1]);
            EXPECT_TRUE(Near(pixel, expected[q], c.tolerance)) << "quadrant " << q << " read " << std::hex << pixel;
        }
        texture->Release();
    }
}

TEST_F(DeviceTest, SizesRoundUpToPowersOfTwoAndExplicitSizesAreKept) {
    std::vector<uint8_t> file = image_files::MakeJpeg(image_files::MakePattern(100, 60, false), 90);
    IDirect3DTexture8* texture = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_, file.data(), static_cast<UINT>(file.size()), 0, 0, 0, 0,
                                                  D3DFMT_DXT5, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                  nullptr, nullptr, &texture),
              S_OK);
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    // 100 by 60 rounds up to 128 by 64, and the longer side sets the chain: 128 down to 1 is eight
    // levels.
    EXPECT_EQ(desc.Width, 128u);
    EXPECT_EQ(desc.Height, 64u);
    EXPECT_EQ(texture->GetLevelCount(), 8u);
    texture->Release();

    // The same file with an explicit size is scaled to 32 by 32 instead, which gives six levels.
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_, file.data(), static_cast<UINT>(file.size()), 32, 32, 0, 0,
                                                  D3DFMT_R5G6B5, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                  nullptr, nullptr, &texture),
              S_OK);
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 32u);
    EXPECT_EQ(texture->GetLevelCount(), 6u);
    texture->Release();
}

TEST_F(DeviceTest, CorruptBytesAndDeviceFailuresGiveNoTexture) {
    std::vector<uint8_t> file = image_files::MakeJpeg(image_files::MakePattern(64, 64, false), 90);
    // Starts as a non-null dummy, so the null checks show that a failed call overwrites the
    // caller's pointer.
    IDirect3DTexture8* texture = reinterpret_cast<IDirect3DTexture8*>(1);
    auto create = [&](const void* data, UINT size) {
        return D3DXCreateTextureFromFileInMemoryEx(device_, data, size, 0, 0, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                                   D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture);
    };
    // Half of a JPEG still starts like a valid file, so the error has to come from decoding the
    // data that breaks off.
    EXPECT_EQ(create(file.data(), static_cast<UINT>(file.size() / 2)), D3DXERR_INVALIDDATA);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(create(nullptr, 0), D3DERR_INVALIDCALL);  // a missing resource
    EXPECT_EQ(texture, nullptr);

    // The device is shared by the suite, so the failure must be lifted again before other tests
    // create textures. Both results are kept and compared after that.
    MakeCreateTextureFail(device_, D3DERR_OUTOFVIDEOMEMORY);
    HRESULT outOfMemory = create(file.data(), static_cast<UINT>(file.size()));
    HRESULT emptyOutOfMemory = D3DXCreateTexture(device_, 64, 64, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture);
    RestoreCreateTexture(device_);
    EXPECT_EQ(outOfMemory, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(emptyOutOfMemory, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(texture, nullptr);
    // The same bytes now load, which shows that the errors above came from the device and not from
    // the file.
    EXPECT_EQ(create(file.data(), static_cast<UINT>(file.size())), S_OK);
    ASSERT_NE(texture, nullptr);
    texture->Release();
}

TEST_F(DeviceTest, FromAFileAndIntoTheDefaultPool) {
    d3dx::Image picture = Quadrants(32, 255);
    std::vector<uint8_t> tga = image_files::MakeTga(picture, image_files::TgaOptions());
    const char* path = "d3dx-device-test.tga";
    FILE* file = std::fopen(path, "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(tga.data(), 1, tga.size(), file);
    std::fclose(file);
    IDirect3DTexture8* texture = nullptr;
    HRESULT result = D3DXCreateTextureFromFileExA(device_, path, 0, 0, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT,
                                                  D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture);
    // Removed before the result is checked, so a fatal failure does not leave the file in the
    // working folder.
    std::remove(path);
    ASSERT_EQ(result, S_OK);
    D3DSURFACE_DESC desc;
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(texture->GetLevelCount(), 6u);
    DrawTexturedQuad(device_, texture);
    // An exact comparison, without Near: an 8-bit TGA drawn with point sampling loses nothing.
    EXPECT_EQ(ReadPixel(3 * kWidth / 4, 3 * kHeight / 4), 0xffffffu);
    EXPECT_EQ(ReadPixel(kWidth / 4, 3 * kHeight / 4), 0x0000ffu);
    texture->Release();

    EXPECT_EQ(D3DXCreateTextureFromFileExA(device_, "no-such-file.tga", 0, 0, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                           D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
              E_FAIL);
    // The pointer still held the released texture's address before this call, so null shows that
    // the failure cleared it.
    EXPECT_EQ(texture, nullptr);
}

TEST_F(DeviceTest, EmptyTexturesAndRenderTargets) {
    IDirect3DTexture8* target = nullptr;
    D3DDISPLAYMODE mode;
    d3d_->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode);
    // Direct3D 8 keeps render targets in the default pool, and the desktop's format is used for
    // the target's colour.
    ASSERT_EQ(D3DXCreateTexture(device_, 512, 512, 1, D3DUSAGE_RENDERTARGET, mode.Format, D3DPOOL_DEFAULT, &target),
              S_OK);
    D3DSURFACE_DESC desc;
    target->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 512u);
    EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_RENDERTARGET));
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(target->GetLevelCount(), 1u);
    target->Release();

    IDirect3DTexture8* managed = nullptr;
    // A width of 100 is kept and not rounded up, while a height of 0 becomes 256. The longer side
    // decides the levels: 256 down to 1 is nine.
    ASSERT_EQ(D3DXCreateTexture(device_, 100, 0, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed), S_OK);
    managed->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 100u);
    EXPECT_EQ(desc.Height, 256u);
    EXPECT_EQ(managed->GetLevelCount(), 9u);
    managed->Release();
}

TEST_F(DeviceTest, AssembledShaderIsAcceptedAndDrawsTheExpectedPixels) {
    // c10.x holds 1 when the shader runs, so c[a0.x + 10] reads c11. This covers def, the m4x4
    // macro, both comment styles and relative addressing in one program.
    const char text[] =
        "vs.1.1            ; clip-space triangle, colour = vertex colour x c8 x c[a0.x + 10]\n"
        "def c8, 0.5, 1.0, 1.0, 1.0\n"
        "m4x4 oPos, v0, c0\n"
        "mov a0.x, c10.x   // a0.x = 1\n"
        "mul r0, v5, c8\n"
        "mul oD0, r0, c[a0.x + 10]\n";
    LPD3DXBUFFER code = nullptr, constants = nullptr;
    // The length leaves out the string's closing NUL.
    ASSERT_EQ(D3DXAssembleShader(text, sizeof text - 1, 0, &constants, &code, nullptr), S_OK);
    ASSERT_NE(constants, nullptr);
    // The def constants go into the declaration, before its end.
    std::vector<DWORD> declaration = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                      D3DVSD_REG(5, D3DVSDT_D3DCOLOR)};
    const DWORD* constantTokens = static_cast<const DWORD*>(constants->GetBufferPointer());
    // The buffer size is in bytes, and dividing by 4 gives the number of tokens. c8 reaches the
    // device this way and not through SetVertexShaderConstant.
    declaration.insert(declaration.end(), constantTokens, constantTokens + constants->GetBufferSize() / 4);
    declaration.push_back(D3DVSD_END());
    DWORD shader = 0;
    ASSERT_EQ(device_->CreateVertexShader(declaration.data(), static_cast<const DWORD*>(code->GetBufferPointer()),
                                          &shader, 0),
              S_OK);
    // The device keeps what it needs from the created shader, so both buffers can go before the
    // draw.
    code->Release();
    constants->Release();

    // Matches the declaration: three floats for v0, then a packed colour for v5, both from stream
    // 0.
    struct Vertex { float x, y, z; DWORD colour; };
    // Reaching to 3 on both axes makes this one triangle cover the whole view, so the centre pixel
    // is inside it. All corners have the same colour, so interpolation cannot change it.
    const Vertex triangle[3] = {{-1, -1, 0.5f, 0xffffff00u}, {-1, 3, 0.5f, 0xffffff00u}, {3, -1, 0.5f, 0xffffff00u}};
    // With the identity in c0 to c3 the vertex positions are already clip-space positions, and the
    // missing w is filled in as 1.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float index[4] = {1, 0, 0, 0};
    const float scale[4] = {1, 0.5f, 1, 1};  // c11
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xff000000u, 1.0f, 0);
    device_->BeginScene();
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_ZENABLE, FALSE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device_->SetVertexShader(shader);
    device_->SetVertexShaderConstant(0, identity, 4);
    device_->SetVertexShaderConstant(10, index, 1);
    device_->SetVertexShaderConstant(11, scale, 1);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(Vertex)), S_OK);
    device_->EndScene();
    uint32_t pixel = ReadPixel(kWidth / 2, kHeight / 2);
    // Red is 1 x 0.5 x 1 and green 1 x 1 x 0.5, both 127.5 of 255, so the tolerance of 2 allows
    // either rounding. Blue starts at 0 and stays there.
    EXPECT_TRUE(Near(pixel, 0x808000, 2)) << std::hex << pixel;  // yellow x (0.5, 1, 1) x (1, 0.5, 1)
    // The fixed vertex format replaces the shader first, so the shader being deleted is no longer
    // the current one.
    device_->SetVertexShader(D3DFVF_XYZ);
    device_->DeleteVertexShader(shader);
}

}  // namespace
