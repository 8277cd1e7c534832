// The editors' drawing on a real device: a track built and bent by the editor operations
// draws its curve in white and its handles in yellow; the billboard ring draws its quads
// with their frame's texture; the map's billboard turns to the camera; the road text import
// loads its textures from disk.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "TestDevice.h"
#include "render/BufferPool.h"
#include "render/RenderMath.h"
#include "render/TextureManager.h"
#include "scene/SceneRandom.h"
#include "scene/billboard/BillboardRing.h"
#include "scene/map/SceneMap.h"
#include "scene/roads/RoadManager.h"
#include "scene/tracks/CamTracks.h"

namespace {

constexpr DWORD kWhite = 0xFFFFFF, kYellow = 0xFFFF00, kRed = 0xFF0000;

void IgnoreWarning(HWND, const char*, const char*) {}

// A 2 x 2 opaque red 32-bit TGA.
std::vector<uint8_t> RedTga() {
    std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 8};
    for (int i = 0; i < 4; ++i) {
        for (uint8_t byte : {0x00, 0x00, 0xFF, 0xFF}) tga.push_back(byte); // blue, green, red, alpha
    }
    return tga;
}

class EditorsDrawTest : public DeviceSuite {
protected:
    static IDirect3DSurface8* depth;

    static void SetUpTestSuite() {
        DeviceSuite::SetUpTestSuite();
        IDirect3DDevice8* device = display.device;
        if (!device) return;
        g_BufferPool.Init(device, display.window);
        g_TextureManager.Init(display.d3d, device, display.backBufferFormat, display.window);
        g_TextureManager.SetWarningHandler(IgnoreWarning);
        // The path is drawn with depth on.
        depth = display.AttachDepthBuffer(D3DFMT_D16);
    }

    static void TearDownTestSuite() {
        if (depth) depth->Release();
        depth = nullptr;
        g_TextureManager.ReleaseAll();
        DeviceSuite::TearDownTestSuite();
    }

    void BeginFrame() {
        display.BeginFrame();
        display.device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    }

    // Without perspective: view x and y in [-20, 20] fill the 64 x 64 target; depth 10 lies at 0.1.
    void SetFlatView(const D3DXMATRIX& view) {
        IDirect3DDevice8* device = display.device;
        D3DXMATRIX identity, projection;
        D3DXMatrixIdentity(&identity);
        D3DXMatrixIdentity(&projection);
        projection._11 = projection._22 = 0.05f;
        projection._33 = 0.01f;
        device->SetTransform(D3DTS_WORLD, &identity);
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
    }

    // Seen flat from the origin: a track of one segment from (-14, -5) to (14, -5), its
    // control keys 7 from each end, on the line.
    std::unique_ptr<CamTracks> StraightTrack() {
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        SetFlatView(identity);
        auto tracks = std::make_unique<CamTracks>();
        tracks->AddTrack(display.device, -14.0f, -5.0f, 10.0f);
        tracks->InsertKey(display.device, 14.0f, -5.0f, 10.0f);
        return tracks;
    }

    // The nearest pixel of the colour within two pixels of (x, y); 0 when none.
    bool ColourNear(int x, int y, DWORD colour) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (display.ReadPixel(x + dx, y + dy) == colour) return true;
        return false;
    }
};

IDirect3DSurface8* EditorsDrawTest::depth = nullptr;

TEST_F(EditorsDrawTest, AnEditedTrackDrawsItsCurveAndHandles) {
    IDirect3DDevice8* device = display.device;
    const std::unique_ptr<CamTracks> tracks = StraightTrack();
    tracks->tracks[0].selectedKey = 1;
    tracks->MoveSelectedKey(device, 0.0f, 10.0f, 0.0f); // the first handle up to (-7, 5)
    ASSERT_EQ(4, tracks->tracks[0].keyCount);
    ASSERT_EQ(1, tracks->tracks[0].segmentCount);

    BeginFrame();
    tracks->DrawPath(device);
    display.EndFrame();
    // The curve's middle B(0.5) = (0, -1.25); the first handle's middle (-10.5, 0).
    EXPECT_TRUE(ColourNear(32, 34, kWhite));
    EXPECT_TRUE(ColourNear(15, 32, kYellow));
    EXPECT_EQ(0u, display.ReadPixel(32, 8)); // nothing above the curve
    device->Present(nullptr, nullptr, nullptr, nullptr);
}

TEST_F(EditorsDrawTest, ASelectedKeysMarkerWithoutItsAxesBufferDrawsNoAxes) {
    // The track's key marker model was never loaded: it has no axes buffer. Its axes are drawn
    // without the depth test, so with the path hidden behind a nearer depth any line they drew
    // from the stream left by the path would show.
    IDirect3DDevice8* device = display.device;
    const std::unique_ptr<CamTracks> tracks = StraightTrack();
    tracks->showKeys = 1;
    tracks->editorAxis = 1; // its highlight copy too
    ASSERT_TRUE(tracks->marker.axesBuffer.IsNone());

    for (int key : {0, 1}) {
        SCOPED_TRACE(key);
        tracks->tracks[0].selectedKey = key;
        display.BeginFrame();
        device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.0f, 0);
        tracks->DrawPath(device);
        display.EndFrame();
        int lit = 0;
        for (UINT y = 0; y < TestDevice::kHeight; ++y)
            for (UINT x = 0; x < TestDevice::kWidth; ++x) lit += display.ReadPixel(x, y) != 0u;
        EXPECT_EQ(0, lit);
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
}

TEST_F(EditorsDrawTest, TheRingDrawsItsQuadsWithTheFramesTexture) {
    IDirect3DDevice8* device = display.device;
    const std::vector<uint8_t> tga = RedTga();
    const TextureRef red = g_TextureManager.LoadFromMemory(tga.data(), static_cast<unsigned>(tga.size()), "ring.tga",
                                                           "Texture/", false);
    ASSERT_NE(-1, red.index);
    auto ring = std::make_unique<BillboardRing>();
    for (TextureRef& frame : ring->frames) frame = red;
    ring->Init(device);
    SeedSceneRandom(3);
    ring->Scatter();

    // From the origin at the quad's height, a narrow view straight at billboard 0's centre.
    const SceneVertex* quad = ring->quads[0];
    const D3DXVECTOR3 centre((quad[0].x + quad[2].x) * 0.5f, (quad[0].y + quad[1].y) * 0.5f,
                             (quad[0].z + quad[2].z) * 0.5f);
    const D3DXVECTOR3 eye(0.0f, centre.y, 0.0f), up(0.0f, 1.0f, 0.0f);
    D3DXMATRIX view, projection, identity;
    BuildLookAtMatrix(&view, &eye, &centre, &up);
    D3DXMatrixIdentity(&identity);
    D3DXMatrixIdentity(&projection);
    projection._11 = projection._22 = 60.0f; // about 1.9 degrees across
    projection._33 = 5000.0f / (5000.0f - 1.0f); // depth from 1 to 5000
    projection._34 = 1.0f;
    projection._43 = -projection._33;
    projection._44 = 0.0f;
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTransform(D3DTS_VIEW, &view);
    device->SetTransform(D3DTS_PROJECTION, &projection);

    display.BeginFrame();
    ring->Render(device, 1.0f);
    display.EndFrame();
    EXPECT_EQ(kRed, display.ReadPixel(32, 32));
    // The quad is twice as wide as high: above and below its band the view stays black.
    EXPECT_EQ(0u, display.ReadPixel(32, 2));
    device->Present(nullptr, nullptr, nullptr, nullptr);
}

TEST_F(EditorsDrawTest, TheBillboardFacesTheCameraWithItsAlphaKeptInRange) {
    IDirect3DDevice8* device = display.device;
    auto map = std::make_unique<SceneMap>();
    const D3DXVECTOR3 normal(0.0f, 0.0f, 1.0f);
    const float corners[6][4] = {{-1, -1, 0, 1}, {-1, 1, 0, 0}, {1, -1, 1, 1}, {1, 1, 1, 0}, {1, -1, 1, 1}, {-1, 1, 0, 0}};
    for (int v = 0; v < 6; ++v)
        map->billboardQuad[v] = SceneVertex(D3DXVECTOR3(corners[v][0], corners[v][1], 0.0f), normal, corners[v][2],
                                            corners[v][3], 0xFFFFFFFF);
    ASSERT_EQ(S_OK, g_BufferPool.CreateVertexBuffer(&map->billboardBuffer, kSceneVertexFvf, 6));
    // Looking along +x: a quad in the x-y plane would be seen edge on; the billboard turns.
    const D3DXVECTOR3 eye(0.0f, 0.0f, 0.0f), at(10.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    D3DXMATRIX view;
    BuildLookAtMatrix(&view, &eye, &at, &up);
    SetFlatView(view);
    struct Case { float alpha; DWORD centre; } cases[] = {{255.0f, kWhite}, {300.0f, kWhite}, {0.0f, 0u}, {-5.0f, 0u}};
    for (const Case& c : cases) {
        BeginFrame();
        map->DrawBillboard(device, 10.0f, 0.0f, 0.0f, 5.0f, c.alpha);
        display.EndFrame();
        EXPECT_EQ(c.centre, display.ReadPixel(32, 32)) << c.alpha;
        EXPECT_EQ(0u, display.ReadPixel(32, 4)) << c.alpha; // the quad is 10 of the view's 40 high
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
}

void WriteFile(const char* path, const void* bytes, size_t size) {
    FILE* file = std::fopen(path, "wb");
    ASSERT_NE(nullptr, file) << path;
    std::fwrite(bytes, 1, size, file);
    std::fclose(file);
}

// One open road of four points; widths in the file are 3.
std::string RoadText(const char* textureName) {
    return std::string("1\n4\n") + textureName + "\n50\n0\n0 0 0 3\n10 0 0 3\n20 0 0 3\n30 0 0 3\n";
}

TEST_F(EditorsDrawTest, TheRoadTextImportLoadsTexturesFromDiskKeepsWidthsAndRefusesFolderNames) {
    CreateDirectoryA("Data", nullptr);
    CreateDirectoryA("Texture", nullptr);
    const std::vector<uint8_t> tga = RedTga();
    WriteFile("Texture/road_red.tga", tga.data(), tga.size());
    auto roads = std::make_unique<RoadManager>();

    std::string text = RoadText("road_red.tga");
    WriteFile("Data/Road.txt", text.data(), text.size());
    ASSERT_EQ(0, roads->ImportText());
    ASSERT_EQ(1, roads->roadCount);
    EXPECT_EQ(0, roads->selectedRoad);
    EXPECT_EQ(2, roads->rebuildCount);
    const Road& road = roads->roads[0];
    ASSERT_NE(-1, road.texture.index);
    EXPECT_TRUE(g_TextureManager.Entry(road.texture.index)->loaded);
    EXPECT_STREQ("road_red.tga", road.texture.name);
    // Widths are kept as written: a round trip through the text form must not flatten them.
    for (int p = 0; p < road.pointCount; ++p) EXPECT_FLOAT_EQ(3.0f, road.points[p].width) << p;

    // A name reaching out of the texture folder: the whole import is refused.
    for (const char* name : {"../road_red.tga", "Texture/road_red.tga", "C:road_red.tga", "/road_red.tga"}) {
        text = RoadText(name);
        WriteFile("Data/Road.txt", text.data(), text.size());
        EXPECT_NE(0, roads->ImportText()) << name;
        EXPECT_STREQ("road_red.tga", roads->roads[0].texture.name);
    }
    DeleteFileA("Data/Road.txt");
    DeleteFileA("Texture/road_red.tga");
    RemoveDirectoryA("Data");
    RemoveDirectoryA("Texture");
}

}  // namespace
