// The map's device side: the billboard's buffer and texture, loading the map with its meshes,
// textures and animations from the media archive, and drawing the instances.
#include <windows.h>

#include <d3d8.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "archive/Archive.h"
#include "archive/ArchivePasswords.h"
#include "base/WholeFile.h"
#include "render/BufferPool.h"
#include "render/TextureManager.h"
#include "resources/ResourceIds.h"
#include "scene/SceneGlobals.h"
#include "scene/map/SceneMap.h"
#include "scene/tracks/CamTracks.h"

namespace {

// Loading parses the map first and unpacks the media only once the parse succeeds, since the parse
// supplies the model count and member names. Instances refer to models by index, so several can
// share one Model. Drawing therefore fits, places and renders one instance completely before
// moving to the next. Fog, editor lighting and the current camera track are shared state, changed
// around single draws and put back afterwards.
constexpr int kMemberPathLength = 2 * kMapNameLength;

void SetFog(IDirect3DDevice8* device, float start, float end, D3DCOLOR colour) {
    // Direct3D 8 reads fog distances as float bits held in a DWORD, so a plain numeric cast would
    // give wrong distances.
    device->SetRenderState(D3DRS_FOGSTART, FloatToDword(start));
    device->SetRenderState(D3DRS_FOGEND, FloatToDword(end));
    device->SetRenderState(D3DRS_FOGCOLOR, colour);
}

// folder + name; false when it does not fit.
bool MemberPath(char (&out)[kMemberPathLength], const char* folder, const char* name) {
    const int length = std::snprintf(out, sizeof out, "%s%s", folder, name);
    // snprintf returns the length it wanted to write, so a result equal to the buffer size already
    // means the last character was cut off.
    return length >= 0 && length < kMemberPathLength;
}

} // namespace

void SceneMap::Init() {
    ResetState();
    // Six vertices make the two triangles that DrawBillboard fills and draws.
    g_BufferPool.CreateVertexBuffer(&billboardBuffer, kSceneVertexFvf, 6);
    MemoryFile archive;
    LoadMediaData(&archive, IDR_MEDIA_ARCHIVE);
    char* block = nullptr;
    unsigned size = 0;
    if (ArchiveExtractFile(&block, &size, "Texture/Eye.tga", &archive, kMediaArchivePassword)) {
        billboardTexture = g_TextureManager.LoadFromMemory(block, size, "Eye.tga", "Texture/", false);
        // This block stays owned here after the texture is made, unlike the blocks handed to the
        // models in Load.
        std::free(block);
    }
}

// With a block given, path is not read. Otherwise block points into the local vector, which must
// stay alive until ParseFile returns. A failed read or parse leaves the current map as it was.
void SceneMap::Load(IDirect3DDevice8*, const char* path, const void* block, size_t size) {
    std::vector<uint8_t> file;
    if (!block) {
        if (!ReadWholeFile(path, &file)) return;
        block = file.data();
        size = file.size();
    }
    if (ParseFile(block, size) != 0) return;

    MemoryFile archive;
    LoadMediaData(&archive, IDR_MEDIA_ARCHIVE);
    for (int m = 0; m < modelCount; ++m) {
        MapModel& entry = models[m];
        std::snprintf(entry.meshFolder, sizeof entry.meshFolder, "%s", kMapMeshFolder);
        std::snprintf(entry.animFolder, sizeof entry.animFolder, "%s", kMapMeshFolder);
        char* member = nullptr;
        unsigned memberSize = 0;
        char memberPath[kMemberPathLength];
        // The mesh and animation readers release the blocks they are given.
        if (MemberPath(memberPath, entry.meshFolder, entry.meshName) &&
            ArchiveExtractFile(&member, &memberSize, memberPath, &archive, kMediaArchivePassword))
            entry.model.Load(memberPath, member, memberSize);
        entry.model.LoadTextures();
        // "none" matches no member: the model then has no animation.
        if (MemberPath(memberPath, entry.animFolder, entry.animName) &&
            ArchiveExtractFile(&member, &memberSize, memberPath, &archive, kMediaArchivePassword))
            entry.model.LoadAnimation("", member, memberSize);
    }
    currentModel = 0;
    selectedInstance = -1;
}

void SceneMap::Render(IDirect3DDevice8* device, int) {
    drawnFaces = 0;
    // DrawEditorView switches the current track for each path it draws, so the caller's choice is
    // kept here and put back after the loop.
    const int savedTrack = camTracks ? camTracks->currentTrack : 0;
    D3DXMATRIX view;
    device->GetTransform(D3DTS_VIEW, &view);
    // The clamp keeps the loop inside the array: a negative count draws nothing, and one above the
    // limit draws only kMaxMapInstances.
    const int count = instanceCount < 0 ? 0 : (instanceCount > kMaxMapInstances ? kMaxMapInstances : instanceCount);
    for (int i = 0; i < count; ++i) {
        MapInstance& instance = instances[i];
        if (!InstanceVisible(instance)) continue;
        Model* model = FitInstanceModel(instance);
        if (!model) continue;
        if (!WithinDrawDistance(instance, view)) continue;
        const MapFogStates fog = InstanceFog(instance, view);
        if (fog.set) SetFog(device, fog.start, fog.end, fog.colour);
        PlaceInstanceModel(instance, *model);
        // This call and DrawEditorView must bracket the render, because the second undoes the
        // highlight set by the first.
        if (showAll) BeginEditorView(device, i);
        model->Render(device);
        // The scene's own fog comes back after an instance with fog of its own.
        if (instance.fogStart != -1.0f) SetFog(device, kSceneFogStart, kSceneFogEnd, kSceneFogColour);
        if (showAll) DrawEditorView(device, i);
        // The count is taken straight after the draw, because a later instance may render the same
        // model again.
        drawnFaces += model->trianglesDrawn;
    }
    if (camTracks) camTracks->currentTrack = savedTrack;
}
