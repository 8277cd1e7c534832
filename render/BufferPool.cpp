/*
 * Keeps vertex and index buffers in two fixed arrays and hands out array positions as handles, so
 * a caller's number stays good when the buffer behind it is replaced. Init has to come first,
 * because both create methods refuse while there is no device. A create call fills a slot, the
 * lock, fill and screen quad methods write through it, and SetStream and SetIndices bind it for
 * drawing. Those later calls resolve the handle through LiveVertexSlot or LiveIndexSlot, which
 * turn a bad number or an empty slot into a refusal. The slot counts only grow, so a handle is not
 * passed on to another buffer's owner.
 */
#include "render/BufferPool.h"

#include <climits>
#include <cstring>

BufferPool g_BufferPool;

namespace {

constexpr int kQuadVertexCount = 4;
constexpr UINT kQuadBytes = kQuadVertexCount * sizeof(ScreenVertex);

} // namespace

// CreateVertexBuffer takes the 0 as its sign to refuse, so a new vertex format needs a case here
// before a buffer of it can be made.
int VertexStrideForFvf(DWORD fvf) {
    switch (fvf) {
    case kScreenVertexFvf: return sizeof(ScreenVertex);
    case kSceneVertexFvf: return sizeof(SceneVertex);
    case kModelVertexFvf: return sizeof(ModelVertex);
    default: return 0;
    }
}

BufferPool::BufferPool()
    : vertexBufferCount(0), indexBufferCount(0), window(nullptr), device(nullptr) {
    // A null buffer pointer is the mark of an empty slot, which the Live lookups test.
    std::memset(vertexBuffers, 0, sizeof(vertexBuffers));
    std::memset(indexBuffers, 0, sizeof(indexBuffers));
    std::memset(&viewport, 0, sizeof(viewport));
}

void BufferPool::Init(IDirect3DDevice8* newDevice, HWND newWindow) {
    if (!newDevice) return;
    window = newWindow;
    device = newDevice;
    // The screen quads scale by this copy, so a later change of the device's viewport does not
    // reach them until Init runs again. After a failed read the zeroed viewport collapses each
    // quad to the point (0, 0).
    if (FAILED(device->GetViewport(&viewport))) std::memset(&viewport, 0, sizeof(viewport));
}

// The slot counts as live only while it holds a buffer: a number once handed out still gives null
// here if the last create for it failed.
VertexBufferSlot* BufferPool::LiveVertexSlot(int handle) {
    if (handle < 0 || handle >= vertexBufferCount || !vertexBuffers[handle].buffer) return nullptr;
    return &vertexBuffers[handle];
}

IndexBufferSlot* BufferPool::LiveIndexSlot(int handle) {
    if (handle < 0 || handle >= indexBufferCount || !indexBuffers[handle].buffer) return nullptr;
    return &indexBuffers[handle];
}

// Unlike LiveVertexSlot this also returns a slot without a buffer, so the caller must test the
// buffer pointer before using it.
const VertexBufferSlot* BufferPool::VertexSlot(int handle) const {
    if (handle < 0 || handle >= vertexBufferCount) return nullptr;
    return &vertexBuffers[handle];
}

const IndexBufferSlot* BufferPool::IndexSlot(int handle) const {
    if (handle < 0 || handle >= indexBufferCount) return nullptr;
    return &indexBuffers[handle];
}

// All refusals come before the slot is touched, so a refused call leaves both the handle and its
// old buffer as they were. The division keeps stride times count within a UINT: at 28 bytes a
// vertex the limit is 153391689 vertices.
HRESULT BufferPool::CreateVertexBuffer(ResourceHandle* handle, DWORD fvf, int vertexCount) {
    const int stride = VertexStrideForFvf(fvf);
    if (!device || !handle || stride == 0 || vertexCount <= 0 ||
        static_cast<unsigned>(vertexCount) > UINT_MAX / static_cast<unsigned>(stride))
        return E_INVALIDARG;

    const bool reuse = handle->id >= 0 && handle->id < vertexBufferCount;
    if (!reuse && vertexBufferCount >= kMaxVertexBuffers) return E_OUTOFMEMORY;
    // The number is given out before the device is asked, and it stays with the caller if the
    // create fails. Calling again with the same handle then retries in this slot and takes no
    // second one.
    if (!reuse) handle->id = vertexBufferCount++;

    VertexBufferSlot& slot = vertexBuffers[handle->id];
    if (slot.buffer) slot.buffer->Release();
    // Emptied before the create so a failure never leaves a stale pointer behind.
    slot.buffer = nullptr;
    slot.length = 0;
    slot.fvf = fvf;
    slot.stride = stride;

    const UINT length = static_cast<UINT>(stride) * static_cast<UINT>(vertexCount);
    IDirect3DVertexBuffer8* buffer = nullptr;
    const HRESULT result = device->CreateVertexBuffer(length, 0, fvf, D3DPOOL_MANAGED, &buffer);
    if (FAILED(result) || !buffer) return FAILED(result) ? result : E_FAIL;
    slot.buffer = buffer;
    slot.length = length;
    return S_OK;
}

// Index slots have no reuse path: each accepted call takes a new one. If the device then fails,
// the returned handle still has its number but the slot stays empty, so the lock, fill and bind
// calls refuse it.
ResourceHandle BufferPool::CreateIndexBuffer(int indexCount) {
    ResourceHandle handle;
    // A face group with no triangles asks for 0 indices: nothing to create.
    if (!device || indexCount <= 0 || static_cast<unsigned>(indexCount) > UINT_MAX / sizeof(WORD) ||
        indexBufferCount >= kMaxIndexBuffers)
        return handle;

    handle.id = indexBufferCount++;
    IndexBufferSlot& slot = indexBuffers[handle.id];
    slot.buffer = nullptr;
    slot.length = 0;

    const UINT length = static_cast<UINT>(indexCount) * sizeof(WORD);
    IDirect3DIndexBuffer8* buffer = nullptr;
    const HRESULT result = device->CreateIndexBuffer(length, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer);
    if (SUCCEEDED(result) && buffer) {
        slot.buffer = buffer;
        slot.length = length;
    }
    return handle;
}

// A pointer returned here stays usable until UnlockVertexBuffer, which must follow before the
// buffer is drawn from.
void* BufferPool::LockVertexBuffer(int handle) {
    VertexBufferSlot* slot = LiveVertexSlot(handle);
    BYTE* data = nullptr;
    if (!slot || FAILED(slot->buffer->Lock(0, 0, &data, 0))) return nullptr;
    return data;
}

HRESULT BufferPool::UnlockVertexBuffer(int handle) {
    VertexBufferSlot* slot = LiveVertexSlot(handle);
    return slot ? slot->buffer->Unlock() : D3DERR_INVALIDCALL;
}

void* BufferPool::LockIndexBuffer(int handle) {
    IndexBufferSlot* slot = LiveIndexSlot(handle);
    BYTE* data = nullptr;
    if (!slot || FAILED(slot->buffer->Lock(0, 0, &data, 0))) return nullptr;
    return data;
}

HRESULT BufferPool::UnlockIndexBuffer(int handle) {
    IndexBufferSlot* slot = LiveIndexSlot(handle);
    return slot ? slot->buffer->Unlock() : D3DERR_INVALIDCALL;
}

// The size is checked against the slot's recorded length before locking, so a refused copy leaves
// the old contents in place and no lock open. A shorter copy leaves the bytes after it unchanged.
HRESULT BufferPool::FillVertexBuffer(int handle, const void* source, unsigned bytes) {
    VertexBufferSlot* slot = LiveVertexSlot(handle);
    if (!slot || !source || bytes > slot->length) return D3DERR_INVALIDCALL;
    void* data = LockVertexBuffer(handle);
    if (!data) return E_FAIL;
    std::memcpy(data, source, bytes);
    return slot->buffer->Unlock();
}

HRESULT BufferPool::FillIndexBuffer(int handle, const void* source, unsigned bytes) {
    IndexBufferSlot* slot = LiveIndexSlot(handle);
    if (!slot || !source || bytes > slot->length) return D3DERR_INVALIDCALL;
    void* data = LockIndexBuffer(handle);
    if (!data) return E_FAIL;
    std::memcpy(data, source, bytes);
    return slot->buffer->Unlock();
}

HRESULT BufferPool::SetIndices(int handle) {
    IndexBufferSlot* slot = LiveIndexSlot(handle);
    if (!device || !slot) return D3DERR_INVALIDCALL;
    return device->SetIndices(slot->buffer, 0);
}

HRESULT BufferPool::SetStream(UINT stream, int handle) {
    VertexBufferSlot* slot = LiveVertexSlot(handle);
    if (!device || !slot) return D3DERR_INVALIDCALL;
    // The format and stride recorded at creation are bound together, so the device reads the
    // vertices with the layout they were made for.
    device->SetVertexShader(slot->fvf);
    return device->SetStreamSource(stream, slot->buffer, static_cast<UINT>(slot->stride));
}

void WriteScreenQuadVertices(ScreenVertex* vertices, const D3DVIEWPORT8& viewport, float x, float y, float w,
                             float h, D3DCOLOR colour, float texLeft, float texTop, float texRight,
                             float texBottom) {
    const float left = static_cast<float>(viewport.X) + static_cast<float>(viewport.Width) * x;
    const float right = static_cast<float>(viewport.X) + static_cast<float>(viewport.Width) * (x + w);
    const float top = static_cast<float>(viewport.Y) + static_cast<float>(viewport.Height) * y;
    const float bottom = static_cast<float>(viewport.Y) + static_cast<float>(viewport.Height) * (y + h);
    // The corners run bottom left, top left, bottom right, top right, the order in which a strip
    // makes two triangles of them. The four arrays must keep the same order, or the texture is
    // twisted across the quad.
    const float xs[kQuadVertexCount] = {left, left, right, right};
    const float ys[kQuadVertexCount] = {bottom, top, bottom, top};
    const float us[kQuadVertexCount] = {texLeft, texLeft, texRight, texRight};
    const float vs[kQuadVertexCount] = {texBottom, texTop, texBottom, texTop};
    for (int i = 0; i < kQuadVertexCount; ++i) {
        vertices[i].x = xs[i];
        vertices[i].y = ys[i];
        vertices[i].colour = colour;
        vertices[i].u = us[i];
        vertices[i].v = vs[i];
    }
}

HRESULT BufferPool::WriteScreenQuad(int handle, float x, float y, float w, float h, D3DCOLOR colour, float texLeft,
                                    float texTop, float texRight, float texBottom) {
    VertexBufferSlot* slot = LiveVertexSlot(handle);
    // The test is on bytes alone, so the caller must pass a handle whose buffer was made for
    // ScreenVertex.
    if (!slot || slot->length < kQuadBytes) return D3DERR_INVALIDCALL;
    void* data = LockVertexBuffer(handle);
    if (!data) return E_FAIL;
    WriteScreenQuadVertices(static_cast<ScreenVertex*>(data), viewport, x, y, w, h, colour, texLeft, texTop,
                            texRight, texBottom);
    return slot->buffer->Unlock();
}
