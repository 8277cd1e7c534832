/*
 * Bridges the device or the desktop and plain data: it reads transforms for culling and picking,
 * writes screen rectangles into raw vertex buffers, and copies the screen into a bitmap. The two
 * rectangle writers share LockRect and take the buffer and viewport from the caller, so they work
 * on buffers outside the pool. They set position, colour and texture coordinates only, which means
 * z and rhw must already be in the buffer.
 */
#include "render/DeviceGeometry.h"

#include <algorithm>
#include <cmath>

#include "render/BufferPool.h"

namespace {

constexpr UINT kRectBytes = 4 * sizeof(ScreenVertex);
constexpr float kScreenAspect = 800.0f / 600.0f;

// Null covers a missing buffer as well as a failed lock. After any other result the caller has to
// unlock the buffer itself.
ScreenVertex* LockRect(IDirect3DVertexBuffer8* buffer) {
    BYTE* data = nullptr;
    if (!buffer || FAILED(buffer->Lock(0, kRectBytes, &data, 0)) || !data) return nullptr;
    return reinterpret_cast<ScreenVertex*>(data);
}

} // namespace

// When a transform cannot be read the planes stay as they were and nothing reports it, so the
// caller should give them usable values beforehand.
void ExtractFrustumPlanes(IDirect3DDevice8* device, D3DXPLANE* planes) {
    D3DMATRIX view, projection;
    if (!device || FAILED(device->GetTransform(D3DTS_VIEW, &view)) ||
        FAILED(device->GetTransform(D3DTS_PROJECTION, &projection)))
        return;
    FrustumPlanesFromViewProjection(&view, &projection, planes);
}

D3DXMATRIX DeviceWorldViewProjection(IDirect3DDevice8* device) {
    D3DXMATRIX world, view, projection, m;
    device->GetTransform(D3DTS_WORLD, &world);
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    MatrixMultiply(&m, &world, &view);
    MatrixMultiply(&m, &m, &projection);
    return m;
}

HRESULT WriteScreenRect(D3DVIEWPORT8 viewport, IDirect3DVertexBuffer8* buffer, float x, float y, float w, float h,
                        D3DCOLOR colour, float texLeft, float texTop, float texRight, float texBottom) {
    ScreenVertex* vertices = LockRect(buffer);
    if (!vertices) return E_FAIL;
    WriteScreenQuadVertices(vertices, viewport, x, y, w, h, colour, texLeft, texTop, texRight, texBottom);
    buffer->Unlock();
    return S_OK;
}

HRESULT WriteRotatedScreenRect(D3DVIEWPORT8 viewport, IDirect3DVertexBuffer8* buffer, float angle, float cx,
                               float cy, float w, float h, D3DCOLOR colour, float texLeft, float texTop,
                               float texRight, float texBottom) {
    ScreenVertex* vertices = LockRect(buffer);
    if (!vertices) return E_FAIL;
    // The offsets are turned about the centre first and scaled to pixels afterwards. With y
    // pointing down, a positive angle turns the rectangle clockwise on the screen.
    const float s = std::sin(angle * kDegreesToRadians);
    const float c = std::cos(angle * kDegreesToRadians);
    const float halfW = w * 0.5f, halfH = h * 0.5f;
    const float dxs[4] = {-halfW, -halfW, halfW, halfW};
    const float dys[4] = {halfH, -halfH, halfH, -halfH};
    const float us[4] = {texLeft, texLeft, texRight, texRight};
    const float vs[4] = {texBottom, texTop, texBottom, texTop};
    for (int i = 0; i < 4; ++i) {
        const float fx = cx + dxs[i] * c - dys[i] * s;
        // The factor makes a vertical unit as long as a horizontal one on a 4:3 viewport, so
        // turning does not change the shape. At 800 x 600 with w 0.2 and h 0.1 the rectangle is
        // 160 x 80 pixels at angle 0 and 80 x 160 at 90. Without the factor the turned one would
        // be only 120 high.
        const float fy = cy + (dxs[i] * s + dys[i] * c) * kScreenAspect;
        vertices[i].x = static_cast<float>(viewport.X) + static_cast<float>(viewport.Width) * fx;
        vertices[i].y = static_cast<float>(viewport.Y) + static_cast<float>(viewport.Height) * fy;
        vertices[i].colour = colour;
        vertices[i].u = us[i];
        vertices[i].v = vs[i];
    }
    buffer->Unlock();
    return S_OK;
}

HBITMAP CaptureDesktop() {
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    if (!screen) return nullptr;
    const int width = std::min(GetSystemMetrics(SM_CXSCREEN), GetDeviceCaps(screen, HORZRES));
    const int height = std::min(GetSystemMetrics(SM_CYSCREEN), GetDeviceCaps(screen, VERTRES));
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(screen, width, height) : nullptr;
    if (bitmap) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
        // The bitmap must be out of the memory context before it is handed over, since GDI cannot
        // select it into another context while it is held here.
        SelectObject(memory, previous);
    }
    if (memory) DeleteDC(memory);
    DeleteDC(screen);
    return bitmap;
}
