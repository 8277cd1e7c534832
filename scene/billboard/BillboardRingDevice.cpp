// The ring's device side: one pool buffer of four vertices per billboard, written from the
// quads as last placed, and the draw of the twelve strips.
#include <windows.h>

#include "render/BufferPool.h"
#include "render/TextureManager.h"
#include "scene/billboard/BillboardRing.h"

namespace {

constexpr D3DCOLOR kOpaqueWhite = 0xFFFFFFFF;
constexpr DWORD kAlphaReference = 5;

// The quad with the colour of this draw into the billboard's buffer.
void WriteQuad(const RingBillboard& billboard, const SceneVertex* quad) {
    SceneVertex* vertices = static_cast<SceneVertex*>(g_BufferPool.LockVertexBuffer(billboard.vertexBuffer.id));
    if (!vertices) return;
    for (int v = 0; v < kRingQuadVertices; ++v) {
        vertices[v] = quad[v];
        vertices[v].colour = kOpaqueWhite;
    }
    g_BufferPool.UnlockVertexBuffer(billboard.vertexBuffer.id);
}

}  // namespace

void BillboardRing::Init(IDirect3DDevice8*) {
    for (RingBillboard& b : billboards) g_BufferPool.CreateVertexBuffer(&b.vertexBuffer, kSceneVertexFvf, kRingQuadVertices);
    ResetCycles();
}

void BillboardRing::Scatter() {
    ScatterPlacement();
    for (int i = 0; i < kRingBillboardCount; ++i) WriteQuad(billboards[i], quads[i]);
}

// fade is not used: every quad is drawn opaque white.
void BillboardRing::Render(IDirect3DDevice8* device, float) {
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAREF, kAlphaReference);
    for (int i = 0; i < kRingBillboardCount; ++i) {
        const RingBillboard& b = billboards[i];
        WriteQuad(b, quads[i]);
        if (FAILED(g_BufferPool.SetStream(0, b.vertexBuffer.id))) continue;
        const int frame = b.frame >= 0 && b.frame < kRingFrameCount ? b.frame : 0;
        g_TextureManager.SetTexture(0, frames[frame]);
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    }
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
}
