// The sky box on the device: its buffer, its face textures from the media archive and the
// drawing without the view's translation.
#include <cstdlib>
#include <cstring>

#include "archive/Archive.h"
#include "archive/ArchivePasswords.h"
#include "render/BufferPool.h"
#include "render/TextureManager.h"
#include "resources/ResourceIds.h"
#include "scene/sky/SkyBox.h"

namespace {

constexpr int kTrianglesPerFace = 2;
constexpr int kVerticesPerFace = 6;

// The face's member is named by its full archive path; a missing one keeps the reference.
void LoadFace(TextureRef* face, MemoryFile* archive) {
    char* block = nullptr;
    unsigned size = 0;
    if (!ArchiveExtractFile(&block, &size, face->name, archive, kMediaArchivePassword)) return;
    char name[kTextureNameLength];
    std::memcpy(name, face->name, sizeof(name));
    *face = g_TextureManager.LoadFromMemory(block, size, name, "", true);
    std::free(block);
}

} // namespace

void SkyBox::CreateMesh(IDirect3DDevice8*) {
    SceneVertex vertices[kSkyBoxVertexCount];
    WriteBoxVertices(vertices);
    if (FAILED(g_BufferPool.CreateVertexBuffer(&vertexBuffer, kSceneVertexFvf, kSkyBoxVertexCount))) return;
    g_BufferPool.FillVertexBuffer(vertexBuffer.id, vertices, sizeof(vertices));
}

void SkyBox::LoadTextures(IDirect3DDevice8*) {
    MemoryFile archive;
    LoadMediaData(&archive, IDR_MEDIA_ARCHIVE);
    for (int sky = 0; sky < skyCount && sky < kMaxSkies; ++sky) {
        for (int face = 0; face < kSkyFaceCount; ++face) LoadFace(&SkyFace(skies[sky], face), &archive);
    }
}

void SkyBox::Render(IDirect3DDevice8* device, int sky) {
    if (!device || sky < 0 || sky >= skyCount || sky >= kMaxSkies) return;
    // The box keeps the camera's turn but not its position, so it never comes nearer.
    D3DMATRIX view;
    device->GetTransform(D3DTS_VIEW, &view);
    D3DMATRIX turnOnly = view;
    turnOnly._41 = 0.0f;
    turnOnly._42 = 0.0f;
    turnOnly._43 = 0.0f;
    turnOnly._44 = 1.0f;
    device->SetTransform(D3DTS_VIEW, &turnOnly);

    if (SUCCEEDED(g_BufferPool.SetStream(0, vertexBuffer.id))) {
        for (int face = 0; face < kSkyFaceCount; ++face) {
            g_TextureManager.SetTexture(0, SkyFace(skies[sky], face));
            device->DrawPrimitive(D3DPT_TRIANGLELIST, kVerticesPerFace * face, kTrianglesPerFace);
        }
    }
    device->SetTransform(D3DTS_VIEW, &view);
}
