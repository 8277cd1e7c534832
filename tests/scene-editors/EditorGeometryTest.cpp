// The editors' shared geometry: the screen-square pick, the guarded unit direction and the
// pairing of handles across their joints.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/EditorGeometry.h"

namespace {

TEST(EditorGeometryTest, PickSquaresAreStrictAndOnlyInFrontOfTheEye) {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m._44 = 2.0f; // w = 2 halves the square
    struct Case { D3DXVECTOR3 p; float x, y; bool hit; } cases[] = {
        {D3DXVECTOR3(0.0f, 0.0f, 1.0f), 50.0f, 50.0f, true},
        {D3DXVECTOR3(0.0f, 0.0f, 1.0f), 0.0f, 50.0f, false},   // on the left edge ((0-2)/2+1) x 50
        {D3DXVECTOR3(0.0f, 0.0f, 1.0f), 99.9f, 50.0f, true},
        {D3DXVECTOR3(0.0f, 0.0f, 1.0f), 100.0f, 50.0f, false},
        {D3DXVECTOR3(0.0f, 1.0f, 1.0f), 50.0f, 10.0f, true},   // y runs down the screen
        {D3DXVECTOR3(0.0f, 1.0f, 1.0f), 50.0f, 90.0f, false},
        {D3DXVECTOR3(0.0f, 0.0f, 0.0f), 50.0f, 50.0f, false},  // at the eye
        {D3DXVECTOR3(0.0f, 0.0f, -3.0f), 50.0f, 50.0f, false}, // behind it
    };
    for (const Case& c : cases) {
        float depth = -1.0f;
        EXPECT_EQ(c.hit, PickSquareHit(m, c.p, 2.0f, 50.0f, 50.0f, c.x, c.y, &depth)) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(c.p.z, depth);
    }
    m._44 = 0.0f; // no w: no square, never an infinity
    float depth;
    EXPECT_FALSE(PickSquareHit(m, D3DXVECTOR3(0.0f, 0.0f, 1.0f), 2.0f, 50.0f, 50.0f, 50.0f, 50.0f, &depth));
}

TEST(EditorGeometryTest, UnitDirectionRefusesVectorsTooShortToHaveOne) {
    D3DXVECTOR3 out(9.0f, 9.0f, 9.0f);
    EXPECT_FALSE(UnitDirection(D3DXVECTOR3(0.0f, 0.0f, 0.0f), &out));
    EXPECT_FALSE(UnitDirection(D3DXVECTOR3(1e-5f, 0.0f, 0.0f), &out));
    EXPECT_FALSE(UnitDirection(D3DXVECTOR3(NAN, 0.0f, 0.0f), &out));
    EXPECT_FLOAT_EQ(9.0f, out.x);
    ASSERT_TRUE(UnitDirection(D3DXVECTOR3(0.0f, 3.0f, 4.0f), &out));
    EXPECT_FLOAT_EQ(0.6f, out.y);
    EXPECT_FLOAT_EQ(0.8f, out.z);
}

TEST(EditorGeometryTest, HandlesPairAcrossTheirJoints) {
    struct Case { int moved, count; bool closed; bool found; HandlePartner partner; } cases[] = {
        {2, 7, false, true, {4, 3, 2, 3}},
        {4, 7, false, true, {2, 3, 4, 3}},
        {5, 7, false, false, {}},          // the last incoming handle of an open chain
        {5, 7, true, true, {1, 0, 5, 6}},
        {1, 7, false, false, {}},          // the first outgoing handle of an open chain
        {1, 7, true, true, {5, 6, 1, 0}},
        {3, 7, false, false, {}},          // an on-curve point
        {2, 3, false, false, {}},          // no point across
        {0, 1, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        HandlePartner h{-1, -1, -1, -1};
        ASSERT_EQ(c.found, FindHandlePartner(c.moved, c.count, c.closed, &h));
        if (!c.found) continue;
        EXPECT_EQ(c.partner.opposite, h.opposite);
        EXPECT_EQ(c.partner.base, h.base);
        EXPECT_EQ(c.partner.from, h.from);
        EXPECT_EQ(c.partner.to, h.to);
    }
}

TEST(EditorGeometryTest, ClosingAChainWithNoOutgoingDirectionCarriesTheHandle) {
    D3DXVECTOR3 handle(9.0f, 1.0f, 0.0f), last(10.0f, 0.0f, 0.0f);
    CloseChain(D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, 0.0f), &handle, &last);
    EXPECT_FLOAT_EQ(-1.0f, handle.x);
    EXPECT_FLOAT_EQ(1.0f, handle.y);
    EXPECT_FLOAT_EQ(0.0f, last.x);
    handle = D3DXVECTOR3(7.0f, 0.0f, 0.0f);
    last = D3DXVECTOR3(10.0f, 0.0f, 0.0f);
    CloseChain(D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, 2.0f), &handle, &last);
    EXPECT_FLOAT_EQ(0.0f, handle.x);
    EXPECT_FLOAT_EQ(-3.0f, handle.z);
}

}  // namespace
