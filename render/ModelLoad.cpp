// Model::Load: reads the mesh and builds one vertex buffer per object and one 16-bit index
// buffer per face group in the pool; Model::LoadTextures fills the materials' textures.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "archive/Archive.h"
#include "archive/ArchivePasswords.h"
#include "render/BufferPool.h"
#include "render/Model.h"
#include "render/ModelFile.h"
#include "render/TextureManager.h"
#include "resources/ResourceIds.h"

namespace {

bool BuildObjectBuffers(ModelObject& object) {
    if (object.outputVertexCount == 0) return true;
    if (FAILED(g_BufferPool.CreateVertexBuffer(&object.vertexBuffer, kModelVertexFvf, object.outputVertexCount)))
        return false;
    ModelVertex* vertices = static_cast<ModelVertex*>(g_BufferPool.LockVertexBuffer(object.vertexBuffer.id));
    if (!vertices) return false;
    // Must come before the groups: it fills object.firstOutputVertex, which WriteGroupIndices adds
    // to every corner.
    Model::WriteObjectVertices(object, vertices);
    g_BufferPool.UnlockVertexBuffer(object.vertexBuffer.id);

    for (FaceGroup& group : object.groups) {
        if (group.triangleCount == 0) continue; // nothing to draw, and the pool refuses an empty buffer
        group.indexBuffer = g_BufferPool.CreateIndexBuffer(3 * group.triangleCount);
        uint16_t* indices = static_cast<uint16_t*>(g_BufferPool.LockIndexBuffer(group.indexBuffer.id));
        if (!indices) return false;
        Model::WriteGroupIndices(object, group, indices);
        g_BufferPool.UnlockIndexBuffer(group.indexBuffer.id);
    }
    return true;
}

// Loads one texture reference from the archive; a missing member leaves it as it was.
void LoadTextureMember(TextureRef* ref, MemoryFile* archive) {
    if (ref->name[0] == '\0') return;
    // Room for a full folder and a full name, so the joined path is not cut short.
    char memberPath[2 * kTextureNameLength];
    std::snprintf(memberPath, sizeof(memberPath), "%s%s", ref->folder, ref->name);
    char* block = nullptr;
    unsigned size = 0;
    if (!ArchiveExtractFile(&block, &size, memberPath, archive, kMediaArchivePassword)) return;
    // The result overwrites *ref, so the loader gets copies of the name and folder instead of
    // pointers into it.
    char name[kTextureNameLength];
    char folder[kTextureNameLength];
    std::memcpy(name, ref->name, sizeof(name));
    std::memcpy(folder, ref->folder, sizeof(folder));
    *ref = g_TextureManager.LoadFromMemory(block, size, name, folder, true);
    std::free(block);
}

} // namespace

// A caller's buffer becomes Load's property and is freed whether or not the mesh reads, so it must
// come from malloc. With a null buffer, path is read instead and the passed size is replaced.
HRESULT Model::Load(const char* path, void* buffer, size_t size) {
    D3DXMatrixIdentity(&rotation);
    D3DXMatrixIdentity(&scaleMatrix);
    D3DXMatrixIdentity(&world);
    boneCount = 0;
    g_BufferPool.CreateVertexBuffer(&axesBuffer, kSceneVertexFvf, kAxesVertexCount);

    if (!buffer) {
        buffer = ReadModelFile(path, &size);
        if (!buffer) return E_FAIL;
    }
    const bool read = ReadMesh(buffer, size);
    // ReadMesh copies everything it keeps into the model's vectors, so the block can go before the
    // result is tested.
    std::free(buffer);
    if (!read) return E_FAIL;

    for (int i = 0; i < objectCount; ++i) {
        if (!BuildObjectBuffers(objects[i])) {
            ClearMesh();
            return E_FAIL;
        }
    }
    // The order matters: UpdateScaleMatrix centres the model on the box ComputeBounds finds, and
    // UpdateWorldMatrix then multiplies that matrix in.
    ComputeBounds();
    UpdateScaleMatrix();
    UpdateWorldMatrix();
    return S_OK;
}

// Needs the materials Load has read. The archive is opened once for all of them, and a texture it
// lacks does not stop the others.
void Model::LoadTextures() {
    MemoryFile archive;
    LoadMediaData(&archive, IDR_MEDIA_ARCHIVE);
    for (ModelMaterial& material : materials) {
        LoadTextureMember(&material.texture1, &archive);
        LoadTextureMember(&material.texture2, &archive);
    }
}
