// Model::UpdateSkin: the bones sampled once, then each object's vertex buffer locked whole
// and rewritten from them.
#include "render/BufferPool.h"
#include "render/Model.h"

void Model::UpdateSkin() {
    SampleBones();
    for (int i = 0; i < objectCount; ++i) {
        ModelObject& object = objects[i];
        if (object.vertices.empty() || object.outputVertexCount == 0) continue;
        ModelVertex* vertices = static_cast<ModelVertex*>(g_BufferPool.LockVertexBuffer(object.vertexBuffer.id));
        if (!vertices) continue;
        SkinObject(object, vertices);
        g_BufferPool.UnlockVertexBuffer(object.vertexBuffer.id);
    }
    skinDirty = 0;
}
