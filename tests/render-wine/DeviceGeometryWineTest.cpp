// Frustum planes read from the device's transforms, and the free screen-rectangle writers.
#include <gtest/gtest.h>

#include "TestDevice.h"
#include "render/DeviceGeometry.h"
#include "render/RenderRecords.h"

namespace {

class DeviceGeometryTest : public DeviceSuite {
protected:
    // The caller owns the returned reference and must release it. If the creation fails the result
    // is null.
    IDirect3DVertexBuffer8* QuadBuffer() {
        IDirect3DVertexBuffer8* buffer = nullptr;
        display.device->CreateVertexBuffer(4 * sizeof(ScreenVertex), 0, kScreenVertexFvf, D3DPOOL_MANAGED, &buffer);
        return buffer;
    }
};

TEST_F(DeviceGeometryTest, FrustumPlanesComeFromViewAndProjection) {
    const D3DXVECTOR3 eye(5, 2, -3), at(5, 2, 10), up(0, 1, 0);
    D3DMATRIX view, projection = {};
    BuildLookAtMatrix(&view, &eye, &at, &up);
    // A square view of 90 degrees with the near plane at 1 and the far plane at 100: depth 1 maps
    // to (100 - 100) / 99 = 0, and depth 100 to (10000 - 100) / 99 / 100 = 1.
    projection._11 = projection._22 = 1;
    projection._33 = 100.0f / 99.0f;
    projection._34 = 1;
    projection._43 = -100.0f / 99.0f;
    D3DMATRIX world = {};
    world._11 = world._22 = world._33 = world._44 = 3; // ignored: the planes are in world space
    display.device->SetTransform(D3DTS_WORLD, &world);
    display.device->SetTransform(D3DTS_VIEW, &view);
    display.device->SetTransform(D3DTS_PROJECTION, &projection);

    D3DXPLANE fromDevice[kFrustumPlaneCount], expected[kFrustumPlaneCount];
    ExtractFrustumPlanes(display.device, fromDevice);
    FrustumPlanesFromViewProjection(&view, &projection, expected);
    // Exact equality is expected because both sides start from the same two matrices. A world
    // matrix mixed in would show up here.
    for (int i = 0; i < kFrustumPlaneCount; ++i) EXPECT_EQ(expected[i], fromDevice[i]) << i;

    // A box just in front of the eye is inside, one behind it is not.
    D3DXVECTOR3 ahead[8], behind[8];
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose the corner: x from 5 to 6, y from 2 to 3 and z from 5 to 6.
        // That is 8 to 9 in front of the eye at z = -3, and the shift by 20 puts the other box
        // behind it.
        ahead[i] = D3DXVECTOR3(5.0f + (i & 1), 2.0f + ((i >> 1) & 1), 5.0f + ((i >> 2) & 1));
        behind[i] = D3DXVECTOR3(ahead[i].x, ahead[i].y, ahead[i].z - 20.0f);
    }
    EXPECT_TRUE(BoxInFrustum(ahead, fromDevice));
    EXPECT_FALSE(BoxInFrustum(behind, fromDevice));
}

TEST_F(DeviceGeometryTest, ScreenRectWriters) {
    IDirect3DVertexBuffer8* buffer = QuadBuffer();
    ASSERT_NE(nullptr, buffer);
    const D3DVIEWPORT8 viewport = {0, 0, 800, 600, 0, 1};
    ASSERT_EQ(S_OK, WriteScreenRect(viewport, buffer, 0, 0, 1, 1, 0xFF123456, 0, 0, 1, 1));
    BYTE* data = nullptr;
    ASSERT_EQ(S_OK, buffer->Lock(0, 0, &data, D3DLOCK_READONLY));
    const ScreenVertex* v = reinterpret_cast<const ScreenVertex*>(data);
    const float corners[4][2] = {{0, 600}, {0, 0}, {800, 600}, {800, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[i][0], v[i].x);
        EXPECT_EQ(corners[i][1], v[i].y);
        EXPECT_EQ(0xFF123456u, v[i].colour);
    }
    buffer->Unlock();

    // A quarter turn: the corner at (-w/2, +h/2) moves to (cx - h/2, cy - w/2 * 4/3).
    ASSERT_EQ(S_OK, WriteRotatedScreenRect(viewport, buffer, 90, 0.5f, 0.5f, 0.3f, 0.6f, 0, 0, 0, 1, 1));
    ASSERT_EQ(S_OK, buffer->Lock(0, 0, &data, D3DLOCK_READONLY));
    v = reinterpret_cast<const ScreenVertex*>(data);
    EXPECT_NEAR(800 * (0.5f - 0.3f), v[0].x, 1e-3f);
    // The turn is made in pixels, so the quad keeps its shape: half the width is 0.15 * 800 = 120
    // pixels, and 300 - 120 = 180. In x, half the height gives 400 - 240 = 160.
    EXPECT_NEAR(600 * (0.5f - 0.15f * 800 / 600), v[0].y, 1e-3f);
    EXPECT_EQ(0.0f, v[0].u);
    EXPECT_EQ(1.0f, v[0].v);
    buffer->Unlock();
    buffer->Release();

    // A missing buffer is reported as an error instead of being locked.
    EXPECT_EQ(E_FAIL, WriteScreenRect(viewport, nullptr, 0, 0, 1, 1, 0, 0, 0, 1, 1));
}

} // namespace
