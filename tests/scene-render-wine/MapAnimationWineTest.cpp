// The map's animated models on a real device: SceneMap::Load from the archive's map block
// attaches the animation each model names beside its mesh ("none" for none), and every frame's
// SceneMap::Update and SceneMap::Render draw each instance of the shared animated model in the
// pose of its own time, which runs on and wraps at the animation's end.
#include <cstdlib>
#include <memory>

#include "SceneRenderFixture.h"
#include "archive/Archive.h"
#include "archive/ArchivePasswords.h"
#include "resources/ResourceIds.h"
#include "scene/map/SceneMap.h"
#include "scene/tracks/CamTracks.h"

namespace media = scene_render_media;

namespace {

bool Blue(DWORD pixel) {
    const Rgb c = Channels(pixel);
    return c.b > 200 && c.r < 60 && c.g < 60;
}

// The map the saver's loader reads, from this program's archive.
bool LoadArchiveMap(SceneMap& map, IDirect3DDevice8* device) {
    MemoryFile archive;
    LoadMediaData(&archive, IDR_MEDIA_ARCHIVE);
    char* block = nullptr;
    unsigned size = 0;
    if (!ArchiveExtractFile(&block, &size, media::kMapMember, &archive, kMediaArchivePassword)) return false;
    map.Load(device, media::kMapMember, block, size);
    std::free(block);
    return true;
}

} // namespace

TEST_F(SceneRenderTest, MapInstancesOfAnAnimatedModelMoveEachInThePoseOfItsOwnTime) {
    IDirect3DDevice8* device = display.device;
    auto map = std::make_unique<SceneMap>();
    map->Init();
    map->camTracks = &g_CamTracks;
    ASSERT_TRUE(LoadArchiveMap(*map, device));
    ASSERT_EQ(2, map->modelCount);
    ASSERT_EQ(3, map->instanceCount);
    EXPECT_EQ(0, map->models[0].model.animationCount) << "the wall names no animation";
    ASSERT_EQ(1, map->models[1].model.animationCount);
    EXPECT_EQ(static_cast<float>(media::kWalkerLengthMs), map->models[1].model.GetAnimLength());
    map->playback = 1;

    // Looking back (-z) at the walkers from between them, at their height.
    const D3DXVECTOR3 eye(0.0f, media::kWalkerCentreY, 0.0f);
    SetView(LookFrom(eye, eye + D3DXVECTOR3(0.0f, 0.0f, -1.0f)));
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);

    // Each walker's pose at its time: its load-time place moved by the stride times the
    // fraction of the animation. Blue at the middle of the pose; the background just beyond
    // both of its sides.
    auto checkPoses = [&](const char* frame) {
        for (int w = 0; w < 2; ++w) {
            const MapInstance& instance = map->instances[media::kFirstWalkerInstance + w];
            const float centre =
                media::kWalkers[w].x + media::kWalkerStride * instance.animTime / media::kWalkerLengthMs;
            const float half = media::kWalkerSize / 2.0f + 0.25f;
            const float samples[3] = {centre, centre - half, centre + half};
            for (int s = 0; s < 3; ++s) {
                UINT x, y;
                ScreenPoint(D3DXVECTOR3(samples[s], media::kWalkerCentreY, media::kWalkerZ), view, TestDevice::kWidth,
                            TestDevice::kHeight, &x, &y);
                const bool inside = s == 0;
                EXPECT_EQ(inside, Blue(display.ReadPixel(x, y)))
                    << frame << ": walker " << w << " at time " << instance.animTime << ": "
                    << (inside ? "no walker at the middle of its pose" : "walker beyond its pose") << ", world x "
                    << samples[s] << ", pixel " << x << "," << y;
            }
        }
    };
    auto drawFrame = [&] {
        display.BeginFrame();
        device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        map->Render(device, 0);
        display.EndFrame();
    };

    EXPECT_EQ(media::kWalkers[0].animStartMs, map->instances[media::kFirstWalkerInstance].animTime);
    EXPECT_EQ(media::kWalkers[1].animStartMs, map->instances[media::kFirstWalkerInstance + 1].animTime);
    drawFrame();
    checkPoses("first frame");

    // Half a second later (5 scene units): the first walker at 500 ms, the second past the
    // end of the animation and wrapped back to 250 ms.
    map->Update(5.0f);
    EXPECT_EQ(500.0f, map->instances[media::kFirstWalkerInstance].animTime);
    EXPECT_EQ(250.0f, map->instances[media::kFirstWalkerInstance + 1].animTime);
    drawFrame();
    checkPoses("second frame");
}
