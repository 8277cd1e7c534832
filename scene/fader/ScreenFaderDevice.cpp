// The fader's device objects and its two-pass drawing over the viewport.
#include <windows.h>
#include <d3d8.h>

#include "d3dx/D3dxTexture.h"
#include "render/BufferPool.h"
#include "scene/fader/ScreenFader.h"

namespace {

constexpr float kQuadDepth = 0.99f;
constexpr float kQuadReciprocalW = 0.5f;

void FillQuad(ResourceHandle quad)
{
    ScreenVertex* v = static_cast<ScreenVertex*>(g_BufferPool.LockVertexBuffer(quad.id));
    if (v == nullptr) return;
    const float corners[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        v[i] = ScreenVertex(D3DXVECTOR3(0.0f, 0.0f, kQuadDepth), kQuadReciprocalW, corners[i][0], corners[i][1],
                            0xFFFFFFFF);
    }
    g_BufferPool.UnlockVertexBuffer(quad.id);
}

// The quad's size in fractions of the pool's viewport that covers the current render target:
// the whole back buffer, or all of the 512 x 512 reflection target when the darkening pass
// draws into it, which is taller than the pool's viewport in a small window.
void CoverCurrentTarget(IDirect3DDevice8* device, float* width, float* height)
{
    *width = 1.0f;
    *height = 1.0f;
    const D3DVIEWPORT8& recorded = g_BufferPool.RecordedViewport();
    D3DVIEWPORT8 current;
    if (recorded.Width == 0 || recorded.Height == 0 || FAILED(device->GetViewport(&current))) return;
    *width = static_cast<float>(current.Width) / static_cast<float>(recorded.Width);
    *height = static_cast<float>(current.Height) / static_cast<float>(recorded.Height);
}

} // namespace

HRESULT ScreenFader::CreateDeviceObjects(IDirect3DDevice8* device, D3DFORMAT format, D3DFORMAT depthFormat, int)
{
    if (texture == nullptr && FAILED(D3DXCreateTexture(device, kFaderTextureSize, kFaderTextureSize, 1,
                                                       D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT, &texture))) {
        texture = nullptr;
    }
    if (depth == nullptr && FAILED(device->CreateDepthStencilSurface(kFaderTextureSize, kFaderTextureSize, depthFormat,
                                                                     D3DMULTISAMPLE_NONE, &depth))) {
        depth = nullptr;
    }
    if (quad.IsNone()) {
        if (FAILED(g_BufferPool.CreateVertexBuffer(&quad, kScreenVertexFvf, 4))) quad = ResourceHandle();
        else FillQuad(quad);
    }
    return 0;
}

void ScreenFader::ReleaseDeviceObjects()
{
    if (texture != nullptr) texture->Release();
    texture = nullptr;
    if (depth != nullptr) depth->Release();
    depth = nullptr;
}

void ScreenFader::Render(IDirect3DDevice8* device)
{
    // Without its quad, or without the snapshot it should show, the pass is skipped.
    if (quad.IsNone() || (useTexture == 1 && texture == nullptr)) return;
    float width, height;
    CoverCurrentTarget(device, &width, &height);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    g_BufferPool.WriteScreenQuad(quad.id, 0.0f, 0.0f, width, height, DimColour(), 0.0f, 0.0f, 1.0f, 1.0f);
    g_BufferPool.SetStream(0, quad.id);
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);

    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    g_BufferPool.WriteScreenQuad(quad.id, 0.0f, 0.0f, width, height, OverlayColour(), 0.0f, 0.0f, 1.0f, 1.0f);
    if (useTexture == 1) device->SetTexture(0, texture);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
}
