// Debug lines along the normals of every output vertex of a model: from the vertex (yellow)
// to 20 units along the corner's normal (black). Nothing in the saver draws them.
#include <d3d8.h>

#include "render/BufferPool.h"
#include "render/Model.h"

namespace {

constexpr float kNormalLineLength = 20.0f;

} // namespace

// Counts first, then fills. The buffer holds two vertices per line, and the fill loop writes one
// line per corner; that matches the count because CollectCorners set outputVertexCount to the
// total of the corner lists.
void Model::BuildNormalLines() {
    normalLineCount = 0;
    for (int i = 0; i < objectCount; ++i) normalLineCount += objects[i].outputVertexCount;
    if (normalLineCount == 0) return;
    if (FAILED(g_BufferPool.CreateVertexBuffer(&normalLineBuffer, kSceneVertexFvf, 2 * normalLineCount))) {
        // A count of 0 makes DrawNormalLines return at once instead of drawing from a buffer that
        // was not filled.
        normalLineCount = 0;
        return;
    }
    SceneVertex* line = static_cast<SceneVertex*>(g_BufferPool.LockVertexBuffer(normalLineBuffer.id));
    if (!line) {
        normalLineCount = 0;
        return;
    }
    for (int i = 0; i < objectCount; ++i) {
        for (const ObjectVertex& vertex : objects[i].vertices) {
            for (const VertexCorner& corner : vertex.corners) {
                const D3DXVECTOR3& normal = vertex.normals[corner.normalIndex].normal;
                // In mesh space: a vertex at y = 5 with normal (0, 1, 0) gets its tip at y = 25.
                // The world matrix scales the line with the model.
                const D3DXVECTOR3 tip = vertex.position + normal * kNormalLineLength;
                line[0] = SceneVertex(vertex.position, normal, 0.0f, 0.0f, 0xFFFFFF00);
                line[1] = SceneVertex(tip, normal, 0.0f, 0.0f, 0xFF000000);
                line += 2;
            }
        }
    }
    g_BufferPool.UnlockVertexBuffer(normalLineBuffer.id);
}

void Model::DrawNormalLines(IDirect3DDevice8* device) {
    if (normalLineCount == 0) return;
    D3DMATRIX callerWorld;
    device->GetTransform(D3DTS_WORLD, &callerWorld);
    device->SetTransform(D3DTS_WORLD, &world);
    // Lighting and texture are turned off so the lines show their vertex colours.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetTexture(0, nullptr);
    g_BufferPool.SetStream(0, normalLineBuffer.id);
    device->DrawPrimitive(D3DPT_LINELIST, 0, normalLineCount);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetTransform(D3DTS_WORLD, &callerWorld);
}
