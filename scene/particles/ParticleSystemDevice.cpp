// The spray on the device: one buffer for the whole pool, rewritten with the particles
// drawn in each frame.
#include "render/BufferPool.h"
#include "render/TextureManager.h"
#include "scene/particles/ParticleSystem.h"

namespace {

constexpr int kVerticesPerParticle = 6;
constexpr int kTrianglesPerParticle = 2;

} // namespace

void ParticleSystem::Init(IDirect3DDevice8*, int count, uint8_t withGravity) {
    gravity = withGravity;
    // The pool holds 800; a larger count would run the slots past its end.
    maxCount = ParticleSlotLimit(count);
    liveCount = 0;
    BuildTemplateQuad();
    vertexBuffer = ResourceHandle();
    g_BufferPool.CreateVertexBuffer(&vertexBuffer, kSceneVertexFvf, maxCount * kVerticesPerParticle);
}

void ParticleSystem::Render(float yaw, float pitch, IDirect3DDevice8* device) {
    if (!device) return;
    SceneVertex* vertices = static_cast<SceneVertex*>(g_BufferPool.LockVertexBuffer(vertexBuffer.id));
    if (!vertices) return;
    D3DXMATRIX view;
    device->GetTransform(D3DTS_VIEW, &view);
    const int drawn = WriteBillboards(yaw, pitch, view, vertices);
    g_BufferPool.UnlockVertexBuffer(vertexBuffer.id);
    if (drawn == 0) return;
    g_BufferPool.SetStream(0, vertexBuffer.id);
    g_TextureManager.SetTexture(0, texture);
    device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, kTrianglesPerParticle * drawn);
}
