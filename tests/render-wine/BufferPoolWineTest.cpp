// The buffer pool on a real Direct3D 8 device: slots and handles, buffer sizes,
// refusals, and quads drawn and read back.
#include <gtest/gtest.h>

#include <memory>

#include "FailingDevice.h"
#include "TestDevice.h"
#include "render/BufferPool.h"

namespace {

// Each test starts with a new, empty pool on the suite's device, which is why the slot numbers
// expected below begin at 0.
class BufferPoolTest : public DeviceSuite {
protected:
    void SetUp() override {
        DeviceSuite::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it is checked
        // here before the device is used.
        if (HasFatalFailure()) return;
        pool = std::make_unique<BufferPool>();
        pool->Init(display.device, display.window);
    }

    // Asks Direct3D for the size instead of trusting the pool's own figures. The slot must hold a
    // buffer, since the pointer is used unchecked.
    UINT VertexBytes(int handle) {
        D3DVERTEXBUFFER_DESC desc = {};
        pool->VertexSlot(handle)->buffer->GetDesc(&desc);
        return desc.Size;
    }

    std::unique_ptr<BufferPool> pool;
};

TEST_F(BufferPoolTest, NewHandlesTakeSlotsInTurnAndReuseKeepsTheSlot) {
    // A fresh handle carries the id -1, which asks the pool for a new slot. The pool writes the
    // slot's number back into it.
    ResourceHandle first, second;
    EXPECT_EQ(S_OK, pool->CreateVertexBuffer(&first, kModelVertexFvf, 100));
    EXPECT_EQ(S_OK, pool->CreateVertexBuffer(&second, kSceneVertexFvf, 36));
    EXPECT_EQ(0, first.id);
    EXPECT_EQ(1, second.id);
    // 100 vertices of 56 bytes make 5600, and 36 of 36 bytes make 1296.
    EXPECT_EQ(5600u, VertexBytes(0));
    EXPECT_EQ(1296u, VertexBytes(1));
    EXPECT_EQ(56, pool->VertexSlot(0)->stride);

    // Re-created through the same handle: same slot, new size, count unchanged.
    EXPECT_EQ(S_OK, pool->CreateVertexBuffer(&first, kScreenVertexFvf, 4));
    EXPECT_EQ(0, first.id);
    EXPECT_EQ(2, pool->VertexBufferCount());
    // Four screen vertices of 28 bytes each.
    EXPECT_EQ(112u, VertexBytes(0));
    EXPECT_EQ(kScreenVertexFvf, pool->VertexSlot(0)->fvf);

    // An id past the slots in use is treated like a new handle: with two slots taken, 7 becomes 2,
    // the next in turn.
    ResourceHandle beyond(7);
    EXPECT_EQ(S_OK, pool->CreateVertexBuffer(&beyond, kSceneVertexFvf, 3));
    EXPECT_EQ(2, beyond.id);

    // Index buffers have slots of their own, so their numbers start at 0 although three vertex
    // buffers exist.
    for (int expected = 0; expected < 3; ++expected) {
        const ResourceHandle indices = pool->CreateIndexBuffer(300);
        EXPECT_EQ(expected, indices.id);
    }
    D3DINDEXBUFFER_DESC desc = {};
    pool->IndexSlot(2)->buffer->GetDesc(&desc);
    // 300 indices of 16 bits take 600 bytes.
    EXPECT_EQ(600u, desc.Size);
    EXPECT_EQ(D3DFMT_INDEX16, desc.Format);
    EXPECT_EQ(D3DPOOL_MANAGED, desc.Pool);
}

TEST_F(BufferPoolTest, RefusesRequestsThatNameNoBuffer) {
    ResourceHandle handle;
    EXPECT_EQ(E_INVALIDARG, pool->CreateVertexBuffer(&handle, kSceneVertexFvf, 0));
    EXPECT_EQ(E_INVALIDARG, pool->CreateVertexBuffer(&handle, 0x102, 10)); // a format of no known stride
    // Refused requests use up no slot and leave the handle as it was, so it can be passed in
    // again.
    EXPECT_EQ(-1, handle.id);
    EXPECT_EQ(0, pool->VertexBufferCount());
    // A face group without triangles asks for no indices.
    EXPECT_EQ(-1, pool->CreateIndexBuffer(0).id);
    EXPECT_EQ(0, pool->IndexBufferCount());

    // No slot is taken yet, so 0 is as invalid here as a negative id or one far out of range.
    for (int bad : {-1, 0, 5}) {
        EXPECT_EQ(nullptr, pool->LockVertexBuffer(bad));
        EXPECT_EQ(nullptr, pool->LockIndexBuffer(bad));
        EXPECT_EQ(D3DERR_INVALIDCALL, pool->UnlockVertexBuffer(bad));
        EXPECT_EQ(D3DERR_INVALIDCALL, pool->SetStream(0, bad));
        EXPECT_EQ(D3DERR_INVALIDCALL, pool->SetIndices(bad));
        EXPECT_EQ(D3DERR_INVALIDCALL, pool->WriteScreenQuad(bad, 0, 0, 1, 1, 0, 0, 0, 1, 1));
    }

    ResourceHandle small;
    ASSERT_EQ(S_OK, pool->CreateVertexBuffer(&small, kScreenVertexFvf, 2));
    const ScreenVertex quad[4] = {};
    // Two vertices hold 56 bytes, while the quad needs 112. The size is checked against the buffer
    // before anything is copied.
    EXPECT_EQ(D3DERR_INVALIDCALL, pool->FillVertexBuffer(small.id, quad, sizeof(quad))); // more than it holds
    EXPECT_EQ(D3DERR_INVALIDCALL, pool->WriteScreenQuad(small.id, 0, 0, 1, 1, 0, 0, 0, 1, 1));

    // A pool that was never given a device refuses to create, instead of calling through a null
    // pointer.
    BufferPool unbound;
    ResourceHandle none;
    EXPECT_EQ(E_INVALIDARG, unbound.CreateVertexBuffer(&none, kSceneVertexFvf, 3));
    EXPECT_EQ(-1, unbound.CreateIndexBuffer(3).id);
}

TEST_F(BufferPoolTest, FailedCreateLeavesTheSlotEmpty) {
    ResourceHandle handle;
    ASSERT_EQ(S_OK, pool->CreateVertexBuffer(&handle, kModelVertexFvf, 10));
    IDirect3DVertexBuffer8* old = pool->VertexSlot(0)->buffer;
    // The extra reference keeps the old buffer alive after the pool lets go of it, so the count
    // can be checked further down.
    old->AddRef();

    // The same slot re-created on a device that refuses: the old buffer is released
    // and nothing stale or NULL is written through afterwards.
    FailingDevice refusing;
    // A second Init changes the device but keeps the slots, so the handle still names slot 0.
    pool->Init(refusing.Device(), display.window);
    EXPECT_EQ(D3DERR_OUTOFVIDEOMEMORY, pool->CreateVertexBuffer(&handle, kModelVertexFvf, 10));
    // Zero shows that the test's reference was the last one, so the pool had released its own.
    EXPECT_EQ(0u, old->Release());
    EXPECT_EQ(0, handle.id);
    EXPECT_EQ(nullptr, pool->VertexSlot(0)->buffer);
    EXPECT_EQ(nullptr, pool->LockVertexBuffer(0));
    EXPECT_EQ(D3DERR_INVALIDCALL, pool->SetStream(0, 0));
    const ScreenVertex quad[4] = {};
    EXPECT_EQ(D3DERR_INVALIDCALL, pool->FillVertexBuffer(0, quad, sizeof(quad)));

    // A new index buffer that fails keeps its slot empty as well.
    const ResourceHandle indices = pool->CreateIndexBuffer(3);
    // Unlike a refused request, a failed creation does take its slot: the id is valid while the
    // buffer is NULL. Callers cannot tell success from the id alone.
    EXPECT_EQ(0, indices.id);
    EXPECT_EQ(nullptr, pool->IndexSlot(0)->buffer);
    EXPECT_EQ(nullptr, pool->LockIndexBuffer(0));
    EXPECT_EQ(D3DERR_INVALIDCALL, pool->SetIndices(0));

    // Back on the real device the slot is filled again.
    pool->Init(display.device, display.window);
    EXPECT_EQ(S_OK, pool->CreateVertexBuffer(&handle, kModelVertexFvf, 10));
    EXPECT_NE(nullptr, pool->LockVertexBuffer(0));
    EXPECT_EQ(S_OK, pool->UnlockVertexBuffer(0));
}

TEST_F(BufferPoolTest, FullPoolRefusesTheNextBuffer) {
    ResourceHandle handle;
    for (int i = 0; i < kMaxVertexBuffers; ++i) {
        // A new handle each time is what fills the pool. One handle kept across the loop would
        // re-create the same slot.
        ResourceHandle fresh;
        ASSERT_EQ(S_OK, pool->CreateVertexBuffer(&fresh, kScreenVertexFvf, 1)) << i;
    }
    for (int i = 0; i < kMaxIndexBuffers; ++i) ASSERT_EQ(i, pool->CreateIndexBuffer(1).id);
    EXPECT_EQ(E_OUTOFMEMORY, pool->CreateVertexBuffer(&handle, kScreenVertexFvf, 1));
    EXPECT_EQ(-1, handle.id);
    EXPECT_EQ(-1, pool->CreateIndexBuffer(1).id);
    EXPECT_EQ(kMaxVertexBuffers, pool->VertexBufferCount());
    EXPECT_EQ(kMaxIndexBuffers, pool->IndexBufferCount());
    // Existing slots can still be re-created.
    ResourceHandle last(kMaxVertexBuffers - 1);
    EXPECT_EQ(S_OK, pool->CreateVertexBuffer(&last, kSceneVertexFvf, 3));
}

TEST_F(BufferPoolTest, ScreenQuadKeepsDepthAndIsDrawn) {
    ResourceHandle quad;
    ASSERT_EQ(S_OK, pool->CreateVertexBuffer(&quad, kScreenVertexFvf, 4));
    // WriteScreenQuad takes no depth, so the seeded z of 0.25 and rhw of 0.5 must still be there
    // after it has written the rest.
    const ScreenVertex initial(D3DXVECTOR3(0, 0, 0.25f), 0.5f, 0, 0, 0);
    const ScreenVertex seed[4] = {initial, initial, initial, initial};
    ASSERT_EQ(S_OK, pool->FillVertexBuffer(quad.id, seed, sizeof(seed)));

    // The viewport is the 64 x 64 back buffer: a quad over its middle half.
    ASSERT_EQ(S_OK, pool->WriteScreenQuad(quad.id, 0.25f, 0.25f, 0.5f, 0.5f, D3DCOLOR_XRGB(255, 0, 0), 0, 0, 1, 1));
    const ScreenVertex* written = static_cast<const ScreenVertex*>(pool->LockVertexBuffer(quad.id));
    ASSERT_NE(nullptr, written);
    // Triangle strip order: bottom left, top left, bottom right, top right. The edges are 0.25 *
    // 64 = 16 and (0.25 + 0.5) * 64 = 48.
    const float expected[4][4] = {{16, 48, 0, 1}, {16, 16, 0, 0}, {48, 48, 1, 1}, {48, 16, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(expected[i][0], written[i].x);
        EXPECT_EQ(expected[i][1], written[i].y);
        EXPECT_EQ(expected[i][2], written[i].u);
        EXPECT_EQ(expected[i][3], written[i].v);
        EXPECT_EQ(0.25f, written[i].z);
        EXPECT_EQ(0.5f, written[i].rhw);
        EXPECT_EQ(D3DCOLOR_XRGB(255, 0, 0), written[i].colour);
    }
    pool->UnlockVertexBuffer(quad.id);

    display.BeginFrame();
    display.device->SetTexture(0, nullptr);
    // With no texture set, the second argument, by default the vertex colour, is passed straight
    // through.
    display.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    ASSERT_EQ(S_OK, pool->SetStream(0, quad.id));
    ASSERT_EQ(S_OK, display.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2));
    display.EndFrame();
    EXPECT_EQ(0xFF0000u, display.ReadPixel(32, 32));
    // Just inside the corner at (16, 16). The two black pixels after it lie outside the quad, at
    // the upper left and to the right.
    EXPECT_EQ(0xFF0000u, display.ReadPixel(17, 17));
    EXPECT_EQ(0u, display.ReadPixel(8, 8));
    EXPECT_EQ(0u, display.ReadPixel(56, 32));
}

TEST_F(BufferPoolTest, IndexedSceneTriangleIsDrawn) {
    // Identity transforms: positions are clip coordinates.
    const D3DXVECTOR3 normal(0, 0, -1);
    // The corners run clockwise on the screen, which the default culling keeps. The long edge
    // falls from the top left to the bottom right of the picture, so pixels with y greater than x
    // are covered.
    const SceneVertex vertices[3] = {
        SceneVertex(D3DXVECTOR3(-1, -1, 0.5f), normal, 0, 0, D3DCOLOR_XRGB(0, 255, 0)),
        SceneVertex(D3DXVECTOR3(-1, 1, 0.5f), normal, 0, 0, D3DCOLOR_XRGB(0, 255, 0)),
        SceneVertex(D3DXVECTOR3(1, -1, 0.5f), normal, 0, 0, D3DCOLOR_XRGB(0, 255, 0)),
    };
    const WORD indices[3] = {0, 1, 2};
    ResourceHandle vertexHandle;
    ASSERT_EQ(S_OK, pool->CreateVertexBuffer(&vertexHandle, kSceneVertexFvf, 3));
    ASSERT_EQ(S_OK, pool->FillVertexBuffer(vertexHandle.id, vertices, sizeof(vertices)));
    const ResourceHandle indexHandle = pool->CreateIndexBuffer(3);
    ASSERT_EQ(S_OK, pool->FillIndexBuffer(indexHandle.id, indices, sizeof(indices)));

    D3DMATRIX identity = {};
    identity._11 = identity._22 = identity._33 = identity._44 = 1;
    display.BeginFrame();
    display.device->SetTransform(D3DTS_WORLD, &identity);
    display.device->SetTransform(D3DTS_VIEW, &identity);
    display.device->SetTransform(D3DTS_PROJECTION, &identity);
    display.device->SetTexture(0, nullptr);
    display.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    ASSERT_EQ(S_OK, pool->SetStream(0, vertexHandle.id));
    ASSERT_EQ(S_OK, pool->SetIndices(indexHandle.id));
    // The arguments after the type are the lowest index used, the number of vertices, the first
    // index and one triangle.
    ASSERT_EQ(S_OK, display.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 0, 1));
    display.EndFrame();
    EXPECT_EQ(0x00FF00u, display.ReadPixel(8, 56)); // below the diagonal: inside
    EXPECT_EQ(0u, display.ReadPixel(56, 8));        // above it
}

} // namespace
