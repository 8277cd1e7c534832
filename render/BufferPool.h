#pragma once
// Owner of every vertex and index buffer of the device, addressed by integer handles.
// All buffers are managed, so they survive a device reset. Slots are never freed.
// Every operation refuses a handle that names no buffer.

#include <windows.h>

#include "d3dx/D3dBase.h"
#include "render/RenderRecords.h"

constexpr int kMaxVertexBuffers = 10000;
constexpr int kMaxIndexBuffers = 10000;

struct VertexBufferSlot {
    DWORD fvf;
    int stride;
    IDirect3DVertexBuffer8* buffer;
    UINT length; // bytes of the buffer, 0 while the slot is empty
};

struct IndexBufferSlot {
    IDirect3DIndexBuffer8* buffer;
    UINT length;
};

// Bytes per vertex of the three known formats; 0 for any other code.
int VertexStrideForFvf(DWORD fvf);

class BufferPool {
public:
    BufferPool();

    // Binds the pool to the device and reads its viewport once. A null device does nothing.
    void Init(IDirect3DDevice8* device, HWND window);

    // A handle of -1 or out of range takes a new slot and receives its number; a valid
    // handle reuses its slot, releasing the old buffer. A failed create leaves the slot
    // empty. Refuses an unknown format, zero vertices and a full pool.
    HRESULT CreateVertexBuffer(ResourceHandle* handle, DWORD fvf, int vertexCount);
    // A new slot holding 16-bit indices; handle -1 when refused (no indices, full pool).
    ResourceHandle CreateIndexBuffer(int indexCount);

    // Whole-buffer locks; NULL when the handle names no buffer or the lock fails.
    void* LockVertexBuffer(int handle);
    HRESULT UnlockVertexBuffer(int handle);
    void* LockIndexBuffer(int handle);
    HRESULT UnlockIndexBuffer(int handle);

    // Copies bytes to the start of the buffer; refuses more bytes than it holds.
    HRESULT FillVertexBuffer(int handle, const void* source, unsigned bytes);
    HRESULT FillIndexBuffer(int handle, const void* source, unsigned bytes);

    HRESULT SetIndices(int handle);
    // Sets the slot's format as the (fixed-function) vertex shader, then the stream.
    HRESULT SetStream(UINT stream, int handle);

    // Rewrites x, y, colour, u, v of the first four screen vertices for a rectangle in
    // viewport fractions (a triangle strip); z and rhw keep what was written first.
    HRESULT WriteScreenQuad(int handle, float x, float y, float w, float h, D3DCOLOR colour, float texLeft,
                            float texTop, float texRight, float texBottom);

    int VertexBufferCount() const { return vertexBufferCount; }
    int IndexBufferCount() const { return indexBufferCount; }
    // The viewport read at Init, which the screen quads' fractions refer to.
    const D3DVIEWPORT8& RecordedViewport() const { return viewport; }
    const VertexBufferSlot* VertexSlot(int handle) const;
    const IndexBufferSlot* IndexSlot(int handle) const;

private:
    int vertexBufferCount;
    VertexBufferSlot vertexBuffers[kMaxVertexBuffers];
    int indexBufferCount;
    IndexBufferSlot indexBuffers[kMaxIndexBuffers];
    HWND window;
    IDirect3DDevice8* device;
    D3DVIEWPORT8 viewport;

    VertexBufferSlot* LiveVertexSlot(int handle);
    IndexBufferSlot* LiveIndexSlot(int handle);
};

extern BufferPool g_BufferPool;

// Writes the four vertices of a screen rectangle into a locked run of ScreenVertex.
void WriteScreenQuadVertices(ScreenVertex* vertices, const D3DVIEWPORT8& viewport, float x, float y, float w,
                             float h, D3DCOLOR colour, float texLeft, float texTop, float texRight,
                             float texBottom);
