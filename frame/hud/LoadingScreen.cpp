// The loading picture put into both buffers of the flip chain right after the device is
// made, and the screen quad that the overlay reuses.
#include "frame/SaverApp.h"
#include "frame/hud/HudGeometry.h"
#include "d3dx/D3dxTexture.h"
#include "render/BufferPool.h"
#include "resources/ResourceIds.h"

namespace {

// One background plus kLoadingCornerCount corners; the drawing loop below relies on that sum.
constexpr int kLoadingImageCount = 5;
// Background first, then the corners in the order of LoadingCorner.
const int kLoadingImageIds[kLoadingImageCount] = {
    IDR_LOADING_PICTURE,        // 477: the whole viewport
    IDR_LOADING_OVERLAY_0,      // 480: bottom right
    IDR_LOADING_OVERLAY_0 + 1,  // 481: bottom left
    IDR_LOADING_OVERLAY_0 + 3,  // 483: top left
    IDR_LOADING_OVERLAY_0 + 2,  // 482: top right
};

// Side in pixels of the texture asked for when the first attempt at a picture fails.
constexpr UINT kRetryImageSide = 128;

// Tries the picture at its own size and format first, then once more in a small fixed form.
// Returns nullptr if both attempts fail; otherwise the caller owns the reference and must release
// it.
IDirect3DTexture8* LoadResourceTexture(IDirect3DDevice8* device, int id)
{
    // A null name means the executable of the process, so the pictures must be resources of that
    // module.
    HMODULE module = GetModuleHandleA(nullptr);
    const void* data = nullptr;
    DWORD size = 0;
    if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), "CustomData")) {
        if (HGLOBAL loaded = LoadResource(module, found)) {
            data = LockResource(loaded);
            size = SizeofResource(module, found);
        }
    }
    IDirect3DTexture8* texture = nullptr;
    if (SUCCEEDED(D3DXCreateTextureFromFileInMemoryEx(device, data, size, 0, 0, 0, 0, D3DFMT_UNKNOWN,
                                                      D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                                      nullptr, &texture)))
        return texture;
    texture = nullptr;
    // The second attempt asks for 128x128 at 16 bits a pixel. R5G6B5 has no alpha channel, so a
    // corner picture loaded this way loses its transparency.
    if (SUCCEEDED(D3DXCreateTextureFromFileInMemoryEx(device, data, size, kRetryImageSide, kRetryImageSide, 0, 0,
                                                      D3DFMT_R5G6B5, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                      nullptr, nullptr, &texture)))
        return texture;
    return nullptr;
}

// The quad's first contents: z and rhw stay as written here for its whole life.
void FillHudQuad(ResourceHandle quad)
{
    void* locked = g_BufferPool.LockVertexBuffer(quad.id);
    if (locked == nullptr) return;
    ScreenVertex* vertices = static_cast<ScreenVertex*>(locked);
    // Texture corners in strip order: bottom left, top left, bottom right, top right. The two
    // triangles of the strip share the diagonal between the second and third vertices.
    const float u[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const float v[4] = {1.0f, 0.0f, 1.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        // Position is only a placeholder here, since DrawQuad passes a new rectangle before each
        // draw. An rhw of 1 means the vertices are already in screen space, without perspective.
        vertices[i] = ScreenVertex(D3DXVECTOR3(0.0f, 0.0f, 0.99f), 1.0f, u[i], v[i], 0xFFFFFFFF);
    }
    g_BufferPool.UnlockVertexBuffer(quad.id);
}

// Reuses one vertex buffer for every picture, so the rectangle must be written before its draw
// call. The caller must have set the vertex format and the stream already.
void DrawQuad(IDirect3DDevice8* device, ResourceHandle quad, const QuadRect& rect, IDirect3DTexture8* texture)
{
    g_BufferPool.WriteScreenQuad(quad.id, rect.x, rect.y, rect.w, rect.h, 0xFFFFFFFF, 0.0f, 0.0f, 1.0f, 1.0f);
    device->SetTexture(0, texture);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

} // namespace

// Creates the overlay's quad, loads the pictures, draws and presents them twice, then releases the
// pictures and restores the saved blending states. hudQuad is not released here, because it
// outlives the loading screen.
HRESULT SaverApp::DrawLoadingScreen(IDirect3DDevice8* device)
{
    log.Write("Load Not_table_alpha texture complete");
    hudQuad = ResourceHandle();
    g_BufferPool.CreateVertexBuffer(&hudQuad, kScreenVertexFvf, 4);
    FillHudQuad(hudQuad);

    IDirect3DTexture8* images[kLoadingImageCount];
    for (int i = 0; i < kLoadingImageCount; ++i) images[i] = LoadResourceTexture(device, kLoadingImageIds[i]);
    log.Write("Load Loading Texture complete.");

    // These four states are changed below and put back at the end. Depth testing is not saved: it
    // is switched on after each pass.
    DWORD savedBlend = 0, savedSource = 0, savedDest = 0, savedAlphaOp = 0;
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &savedBlend);
    device->GetRenderState(D3DRS_SRCBLEND, &savedSource);
    device->GetRenderState(D3DRS_DESTBLEND, &savedDest);
    device->GetTextureStageState(0, D3DTSS_ALPHAOP, &savedAlphaOp);

    for (int pass = 0; pass < 2; ++pass) {  // one for each buffer of the flip chain
        // Only depth is cleared; the background quad covers the whole viewport, so old colours
        // need no clearing.
        device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        device->BeginScene();
        D3DVIEWPORT8 viewport = {};
        device->GetViewport(&viewport);
        // With depth testing off, drawing order alone decides what is on top, although all the
        // quads share one z.
        device->SetRenderState(D3DRS_ZENABLE, FALSE);

        device->SetVertexShader(kScreenVertexFvf);
        g_BufferPool.SetStream(0, hudQuad.id);
        // The background replaces what is in the buffer, whatever its alpha; the corners are then
        // blended over it.
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        DrawQuad(device, hudQuad, QuadRect{0.0f, 0.0f, 1.0f, 1.0f}, images[0]);

        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        QuadRect corners[kLoadingCornerCount];
        LoadingCornerQuads(static_cast<float>(viewport.Width), static_cast<float>(viewport.Height), corners);
        for (int c = 0; c < kLoadingCornerCount; ++c) {
            device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            // Entry 0 is the background, hence the offset: c = 2 takes images[3], picture 483, for
            // the top left rectangle. Changing the order of either list alone would put pictures
            // in the wrong corners.
            DrawQuad(device, hudQuad, corners[c], images[1 + c]);
        }

        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        device->EndScene();
        // Flips with each Present; after the two passes it is back at its starting value, as in 0,
        // 1, 0.
        presentParity = 1 - presentParity;
        device->Present(nullptr, nullptr, nullptr, nullptr);
    }
    log.Write("Draw Loading Screen complete.");

    // Entries whose picture could not be loaded are null and are skipped.
    for (IDirect3DTexture8* image : images) {
        if (image != nullptr) image->Release();
    }
    log.Write("Unload Loading Data complete.");

    device->SetRenderState(D3DRS_ALPHABLENDENABLE, savedBlend);
    device->SetRenderState(D3DRS_SRCBLEND, savedSource);
    device->SetRenderState(D3DRS_DESTBLEND, savedDest);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, savedAlphaOp);
    return 0;
}
