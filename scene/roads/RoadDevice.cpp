// The road lights on the device: the ribbon shader, loading the roads and their textures,
// rebuilding the buffers after a load and drawing the scrolling ribbons.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "archive/Archive.h"
#include "archive/ArchivePasswords.h"
#include "base/WholeFile.h"
#include "d3dx/D3dxShader.h"
#include "render/BufferPool.h"
#include "render/TextureManager.h"
#include "resources/ResourceIds.h"
#include "scene/roads/RoadManager.h"

// The SceneVertex layout as the ribbon shader reads it.
DWORD g_RiverShaderDeclaration[] = {
    D3DVSD_STREAM(0),
    D3DVSD_REG(0, D3DVSDT_FLOAT3),   // position
    D3DVSD_REG(3, D3DVSDT_FLOAT3),   // normal
    D3DVSD_REG(5, D3DVSDT_D3DCOLOR), // diffuse
    D3DVSD_REG(7, D3DVSDT_FLOAT2),   // texture coordinate
    D3DVSD_END(),
};

namespace {

constexpr char kRiverShaderMember[] = "shaders/River.vsh";
constexpr char kMarkerPath[] = "Meshes/Sphere.emd";
constexpr float kMarkerHeight = 2.0f;
constexpr int kRebuildsAfterChange = 2;
constexpr int kDefaultSamplesPerSegment = 25;
constexpr D3DCOLOR kOverlayAmbient = 0xFFFFFFFF;
constexpr D3DCOLOR kSceneAmbient = 0xFF191919;

// The ribbon shader's constant registers.
constexpr int kPhaseRegister = 1;
constexpr int kViewProjectionRegister = 4;     // transposed, the one the shader reads
constexpr int kPlainViewProjectionRegister = 8;
constexpr int kSpareViewProjectionRegister = 24;

void SetConstant(IDirect3DDevice8* device, int reg, float x, float y, float z, float w) {
    const float value[4] = {x, y, z, w};
    device->SetVertexShaderConstant(reg, value, 1);
}

// The assembled ribbon shader, or 0 when its text is missing or does not assemble.
DWORD CreateRiverShader(IDirect3DDevice8* device) {
    MemoryFile archive;
    LoadMediaData(&archive, IDR_MEDIA_ARCHIVE);
    char* text = nullptr;
    unsigned size = 0;
    if (!ArchiveExtractFile(&text, &size, kRiverShaderMember, &archive, kMediaArchivePassword)) return 0;
    LPD3DXBUFFER code = nullptr;
    const HRESULT assembled = D3DXAssembleShader(text, size, 0, nullptr, &code, nullptr);
    std::free(text);
    if (FAILED(assembled) || !code) return 0;
    DWORD shader = 0;
    if (FAILED(device->CreateVertexShader(g_RiverShaderDeclaration, static_cast<const DWORD*>(code->GetBufferPointer()),
                                          &shader, 0)))
        shader = 0;
    code->Release();
    return shader;
}

// "Texture/" + the road's texture name from the archive; a missing member keeps the reference.
void LoadRoadTexture(TextureRef* texture, MemoryFile* archive) {
    if (texture->name[0] == '\0') return;
    char member[2 * kTextureNameLength];
    std::snprintf(member, sizeof(member), "%s%s", kRoadTextureFolder, texture->name);
    char* block = nullptr;
    unsigned size = 0;
    if (!ArchiveExtractFile(&block, &size, member, archive, kMediaArchivePassword)) return;
    char name[kTextureNameLength];
    std::memcpy(name, texture->name, sizeof(name));
    *texture = g_TextureManager.LoadFromMemory(block, size, name, kRoadTextureFolder, true);
    std::free(block);
}

} // namespace

void RoadManager::Init(IDirect3DDevice8* device) {
    rebuildCount = kRebuildsAfterChange;
    selectedRoad = -1;
    roadCount = 0;
    samplesPerSegment = kDefaultSamplesPerSegment;
    // The editor's marker comes from disk beside the program; absent, it stays empty.
    marker.Load(kMarkerPath, nullptr, 0);
    marker.FitHeight(kMarkerHeight);
    marker.LoadTextures();
    marker.blendInOpaquePass = 1;
    editMode = 0;
    if (device && g_RiverShader == 0) g_RiverShader = CreateRiverShader(device);
}

HRESULT RoadManager::Load(IDirect3DDevice8*, const char* path, const void* block, size_t size) {
    std::vector<uint8_t> file;
    if (!block) {
        if (!ReadWholeFile(path, &file) || file.empty()) return E_FAIL;
        block = file.data();
        size = file.size();
    }
    // The parser also selects road 0 and asks for the two rebuilds.
    if (FAILED(ParseFile(block, size))) return E_FAIL;

    MemoryFile archive;
    LoadMediaData(&archive, IDR_MEDIA_ARCHIVE);
    for (int r = 0; r < roadCount && r < kMaxRoads; ++r) LoadRoadTexture(&roads[r].texture, &archive);
    return S_OK;
}

void RoadManager::Update(float dt) {
    AdvancePhases(dt);
    // Only the two updates after a load or an edit touch the buffers; afterwards the
    // lights move by the phase constant alone.
    if (rebuildCount <= 0) return;
    for (int r = 0; r < roadCount && r < kMaxRoads; ++r) BuildRoadGeometry(r);
    --rebuildCount;
}

void RoadManager::BuildRoadGeometry(int r) {
    if (r < 0 || r >= kMaxRoads) return;
    Road& road = roads[r];
    if (road.pointCount <= 1) return;
    const int segments = WholeSegmentCount(road.pointCount);
    if (segments == 0) {
        WriteRoadVertices(r, nullptr, nullptr); // no whole segment: counts to 0, nothing drawn
        return;
    }
    road.pairCount = 0;
    if (FAILED(g_BufferPool.CreateVertexBuffer(&road.outlineBuffer, kSceneVertexFvf,
                                               segments * kRoadOutlineVerticesPerSegment)) ||
        FAILED(g_BufferPool.CreateVertexBuffer(&road.ribbonBuffer, kSceneVertexFvf, RibbonBufferVertices(segments))))
        return;
    SceneVertex* outline = static_cast<SceneVertex*>(g_BufferPool.LockVertexBuffer(road.outlineBuffer.id));
    SceneVertex* ribbon = static_cast<SceneVertex*>(g_BufferPool.LockVertexBuffer(road.ribbonBuffer.id));
    if (outline && ribbon) WriteRoadVertices(r, outline, ribbon);
    if (outline) g_BufferPool.UnlockVertexBuffer(road.outlineBuffer.id);
    if (ribbon) g_BufferPool.UnlockVertexBuffer(road.ribbonBuffer.id);
}

void RoadManager::RenderRibbons(IDirect3DDevice8* device) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetRenderState(D3DRS_ALPHAREF, 0);

    // Without the shader there is no way to place the ribbons: they are left out and the
    // rest of the scene draws as usual.
    if (g_RiverShader != 0) {
        // c0, c8 to c11 and c20 to c27 are loaded for the program as well; the ribbon text
        // itself reads only c1 and c4 to c7.
        SetConstant(device, 20, 1.0f, -0.5f, 0.041f, -0.001388f);
        SetConstant(device, 21, 3.1415927f, 0.15915494f, 6.2831855f, 10.05f);
        SetConstant(device, 22, 5.0f, 1.0f, 2.0f, 0.75f);
        SetConstant(device, 23, 0.25f, 0.25f, 0.5f, 0.75f);
        SetConstant(device, 0, 0.0f, 0.5f, 1.0f, 2.0f);

        D3DXMATRIX view, projection, viewProjection, transposed;
        device->GetTransform(D3DTS_VIEW, &view);
        device->GetTransform(D3DTS_PROJECTION, &projection);
        D3DXMatrixMultiply(&viewProjection, &view, &projection);
        device->SetVertexShaderConstant(kPlainViewProjectionRegister, &viewProjection, 4);
        D3DXMatrixTranspose(&transposed, &viewProjection);
        device->SetVertexShaderConstant(kViewProjectionRegister, &transposed, 4);
        device->SetVertexShaderConstant(kSpareViewProjectionRegister, &transposed, 4);
        SetConstant(device, 10, 1.0f, 1000.0f, 1000.0f, 0.0f);
        SetConstant(device, 20, 0.0f, 10.0f, 5.0f, 0.0f);

        for (int r = 0; r < roadCount && r < kMaxRoads; ++r) {
            const Road& road = roads[r];
            // A road of fewer than four points, or one not built yet, has no strip.
            if (road.pointCount <= 1 || road.pairCount < 2) continue;
            // The lights scroll by this one constant; the buffer stays untouched.
            SetConstant(device, kPhaseRegister, road.phase, 0.0f, 0.0f, 0.0f);
            g_TextureManager.SetTexture(0, road.texture);
            if (FAILED(g_BufferPool.SetStream(0, road.ribbonBuffer.id))) continue;
            device->SetVertexShader(g_RiverShader);
            device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2 * road.pairCount - 2);
        }
    }

    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}

void RoadManager::Render(IDirect3DDevice8* device) {
    if (!device) return;
    RenderRibbons(device);
    device->SetVertexShader(kSceneVertexFvf);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_AMBIENT, kOverlayAmbient);
    device->LightEnable(0, FALSE);
    if (editMode != 0 && selectedRoad != -1) DrawEditorOverlay(device);
    // The states the scene draws on with.
    device->SetRenderState(D3DRS_AMBIENT, kSceneAmbient);
    device->LightEnable(0, TRUE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}
