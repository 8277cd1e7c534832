// Loading the scene from the media archive, in its fixed order; every member is extracted
// with a test and skipped, its object keeping its defaults, when it cannot be.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "archive/Archive.h"
#include "archive/ArchivePasswords.h"
#include "d3dx/D3dxShader.h"
#include "render/TextureManager.h"
#include "resources/ResourceIds.h"
#include "scene/SceneApp.h"
#include "scene/SceneDevicePool.h"
#include "scene/SceneGlobals.h"
#include "scene/SceneRandom.h"
#include "scene/fader/ScreenFader.h"
#include "scene/map/SceneMap.h"
#include "scene/particles/ParticleSystem.h"
#include "scene/roads/RoadManager.h"
#include "scene/shots/ShotDirector.h"
#include "scene/sky/SkyBox.h"
#include "scene/tracks/CamTracks.h"

namespace {

constexpr int kSprayParticles = 800;
constexpr float kFaderSpeed = 30.0f;
constexpr float kWaterHeight = 1118.05f;
constexpr float kWaterX = -2494.48f, kWaterY = -1719.54f, kWaterZ = -3625.35f;
constexpr int kSkyParameter = 255;

// One extracted member; its block is freed when the member goes unless a reader took it.
class Member {
public:
    // A failed extraction resets both fields, whatever the call left in them, so Found can test
    // the pointer alone and the destructor's free does nothing.
    Member(MemoryFile* archive, const char* name)
    {
        if (!ArchiveExtractFile(&data, &size, name, archive, kMediaArchivePassword)) {
            data = nullptr;
            size = 0;
        }
    }
    ~Member() { std::free(data); }
    // A copy would free the same block twice.
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;

    bool Found() const { return data != nullptr; }
    // For a reader that frees the block itself.
    char* Take()
    {
        // Clearing data hands over ownership: the destructor then frees nothing. size is left as
        // it was.
        char* taken = data;
        data = nullptr;
        return taken;
    }

    char* data = nullptr;
    unsigned size = 0;
};

void SetName(TextureRef& ref, const char* name)
{
    std::snprintf(ref.name, sizeof ref.name, "%s", name);
}

// Assembles the archived source at load time into g_WaterShader, which RenderWater hands to the
// model. A failure before the shader is created leaves the handle untouched, at its initial 0.
void LoadWaterShader(IDirect3DDevice8* device, MemoryFile* archive, LogFile& log)
{
    Member program(archive, "shaders/Project.vsh");
    if (!program.Found()) return;
    LPD3DXBUFFER code = nullptr;
    const HRESULT assembled = D3DXAssembleShader(program.data, program.size, 0, nullptr, &code, nullptr);
    if (FAILED(assembled) || code == nullptr) return;
    const HRESULT created = device->CreateVertexShader(
        g_WaterShaderDeclaration, static_cast<const DWORD*>(code->GetBufferPointer()), &g_WaterShader, 0);
    // Released before the result is tested, so both outcomes free the buffer; the device no longer
    // needs the code once the call returns.
    code->Release();
    // A shader the device refused is not loaded: the water is then drawn without one.
    if (FAILED(created)) {
        g_WaterShader = 0;
        return;
    }
    log.Write("VShader Loaded.");
}

void LoadSky(IDirect3DDevice8* device)
{
    g_SkyBox.CreateMesh(device);
    // LoadTextures is given only the device, so the count and the six names must be in place
    // before it runs.
    g_SkyBox.skyCount = 1;
    SkyTextures& sky = g_SkyBox.skies[0];
    SetName(sky.back, "Texture/SkyBox/pathfinder_bk.jpg");
    SetName(sky.front, "Texture/SkyBox/pathfinder_ft.jpg");
    SetName(sky.right, "Texture/SkyBox/pathfinder_rt.jpg");
    SetName(sky.left, "Texture/SkyBox/pathfinder_lf.jpg");
    SetName(sky.up, "Texture/SkyBox/pathfinder_up.jpg");
    SetName(sky.down, "Texture/SkyBox/pathfinder_dn.jpg");
    g_SkyBox.SetParameter(kSkyParameter);
    g_SkyBox.LoadTextures(device);
}

void LoadCausticFrames(MemoryFile* archive)
{
    // Read here once, while RenderWater tests g_WaterQuality at each draw: changing it after
    // loading would leave the other set's pictures in the slots.
    const bool bumped = g_WaterQuality == 1;
    const char* folder = bumped ? "Texture/Water/" : "Texture/Water2/";
    for (int i = 0; i < kCausticFrameCount; ++i) {
        char name[kTextureNameLength];
        // Frame 7 becomes Texture/Water/CAUST07_ddn.jpg or Texture/Water2/CAUST07.jpg. A missing
        // frame leaves its own slot as it was, and the others keep their index.
        std::snprintf(name, sizeof name, bumped ? "Texture/Water/CAUST%02i_ddn.jpg" : "Texture/Water2/CAUST%02i.jpg", i);
        Member frame(archive, name);
        if (frame.Found()) g_CausticTextures[i] = g_TextureManager.LoadFromMemory(frame.data, frame.size, name, folder, true);
    }
}

} // namespace

HRESULT SceneApp::LoadScene(IDirect3DDevice8* device)
{
    // Comes before the shot list and the spray draw numbers; starts in different seconds get
    // different sequences.
    SeedSceneRandom(static_cast<uint32_t>(std::time(nullptr)));
    MemoryFile archive = {};
    LoadMediaData(&archive, IDR_MEDIA_ARCHIVE);

    g_FountainSpray.Init(device, kSprayParticles, 1);

    // The formats are the back buffer's because SnapshotRender draws the whole scene into this
    // target.
    g_ScreenFader.CreateDeviceObjects(device, presentParams.BackBufferFormat, presentParams.AutoDepthStencilFormat,
                                      kFaderTextureSize);
    g_ScreenFader.rising = 0;
    g_ScreenFader.speed = kFaderSpeed;
    // Zero means no fade: Render skips the quad and AdvanceSceneFrame leaves the fader alone.
    g_ScreenFader.alpha = 0.0f;

    {
        Member mesh(&archive, "Meshes/water.EMD");
        if (mesh.Found()) {
            const unsigned size = mesh.size;
            // Load takes over the block, unlike the road, track and map readers below, which leave
            // it to the Member to free.
            g_WaterModel.Load("Meshes//water.EMD", mesh.Take(), size);
        }
    }
    LoadWaterShader(device, &archive, log);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    g_WaterModel.FitHeight(kWaterHeight);
    g_WaterModel.SetRotationMatrix(identity);
    g_WaterModel.SetPosition(kWaterX, kWaterY, kWaterZ);

    g_RoadManager.Init(device);
    {
        // The inner braces end the member's life, so its block is freed before the next one is
        // extracted.
        Member roads(&archive, "Data/Road.erd");
        if (roads.Found()) g_RoadManager.Load(device, "Data/Road.erd", roads.data, roads.size);
    }

    LoadSky(device);

    {
        Member tracks(&archive, "Data/Cam_Tracks.evd");
        if (tracks.Found()) g_CamTracks.Load(device, "Data/Cam_Tracks.evd", tracks.data, tracks.size);
    }
    g_CamTracks.BuildPathGeometry(device);
    g_CamTracks.StartTrack(0, 0);

    g_SceneMap.Init();
    g_SceneMap.camTracks = &g_CamTracks;
    {
        Member map(&archive, "Data/Map.emp");
        if (map.Found()) g_SceneMap.Load(device, "Data/Map.emp", map.data, map.size);
    }
    g_CamTracks.useTargets = 1;

    // Takes both the tracks and the map, so it must follow their loads.
    BuildShotList(g_CamTracks, g_SceneMap);
    if (g_ShotCount > 0) StartShot();
    else SetFixedCameraView(); // no usable shot: the camera stays over the town

    g_SceneMap.playback = 1;
    // Set after StartShot, so loading ends at distance 0 in segment 0 whatever the shot's start
    // left there.
    g_CamTracks.cameraDistance = 0.0f;
    g_CameraSegment = 0;
    return 0;
}

HRESULT SceneApp::LoadTextures(IDirect3DDevice8* device)
{
    MemoryFile archive = {};
    LoadMediaData(&archive, IDR_MEDIA_ARCHIVE);
    CreateReflectionTarget(device, presentParams.BackBufferFormat, presentParams.AutoDepthStencilFormat);
    {
        Member smoke(&archive, "Texture/smoke.tga");
        if (smoke.Found())
            g_FountainSpray.texture = g_TextureManager.LoadFromMemory(smoke.data, smoke.size, "smoke.tga", "Texture/", true);
    }
    LoadCausticFrames(&archive);
    return 0;
}
