/*
 * Checks the render math functions against results worked out by hand, using row vectors: a point
 * multiplies a matrix from the left, so translation sits in the fourth row. The helpers build
 * recognisable matrices and boxes, apply a matrix to a point, and compare within a tolerance, so
 * each test can state its expectation as plain coordinates. Tests share no state. The culling test
 * runs a whole chain, from view and projection to planes to box corners, while the tests after it
 * pin the plane layout and the boundary rule separately.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/RenderMath.h"

namespace {

D3DMATRIX Identity() {
    D3DMATRIX m = {};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// Element (i, j) becomes start + 4i + j, so all sixteen values differ and a transposed or
// misplaced element shows up in a comparison.
D3DMATRIX Sequential(float start) {
    D3DMATRIX m;
    for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = start + static_cast<float>(i);
    return m;
}

// The default tolerance of zero demands equal values; that suits small whole numbers, which float
// holds exactly, but not results that went through a root or a sine.
void ExpectMatrixEq(const D3DMATRIX& expected, const D3DMATRIX& actual, float tolerance = 0.0f) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(expected.m[i][j], actual.m[i][j], tolerance) << i << "," << j;
}

void ExpectVectorNear(const D3DXVECTOR3& expected, const D3DXVECTOR3& actual, float tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// The fourth column is ignored and nothing is divided by w, so this fits view, billboard and other
// affine matrices but not the one from Perspective().
D3DXVECTOR3 Transform(const D3DXVECTOR3& p, const D3DMATRIX& m) {
    return MakeVector(p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41, p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
                      p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43);
}

// Eight corners of an axis-aligned box.
void BoxCorners(D3DXVECTOR3 corners[8], D3DXVECTOR3 low, D3DXVECTOR3 high) {
    // Bits 0, 1 and 2 of i choose high or low for x, y and z: corner 5 (binary 101) is (high.x,
    // low.y, high.z).
    for (int i = 0; i < 8; ++i)
        corners[i] = MakeVector(i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z);
}

// Left-handed perspective: 90 degrees, aspect 1, near 1, far 100.
D3DMATRIX Perspective() {
    D3DMATRIX p = {};
    const float zn = 1.0f, zf = 100.0f;
    p._11 = 1.0f;
    p._22 = 1.0f;
    // Depth runs from 0 at the near plane to 1 at the far one: z = 1 gives 100/99 - 100/99 = 0,
    // and z = 100 gives 100, which the division by w = z turns into 1.
    p._33 = zf / (zf - zn);
    p._34 = 1.0f;
    p._43 = -zn * zf / (zf - zn);
    return p;
}

} // namespace

TEST(RenderMath, BezierEndsAndMiddle) {
    const D3DXVECTOR3 p[4] = {MakeVector(1, 2, 3), MakeVector(-4, 5, 6), MakeVector(7, -8, 9), MakeVector(10, 11, -12)};
    // The parameter runs backwards: 1 yields the first control point and 0 the last. At both ends
    // a single weight is 1 and the rest are 0, hence the exact comparisons.
    const D3DXVECTOR3 first = BezierPoint(1.0f, p);
    const D3DXVECTOR3 last = BezierPoint(0.0f, p);
    EXPECT_EQ(p[0].x, first.x); EXPECT_EQ(p[0].y, first.y); EXPECT_EQ(p[0].z, first.z);
    EXPECT_EQ(p[3].x, last.x); EXPECT_EQ(p[3].y, last.y); EXPECT_EQ(p[3].z, last.z);
    // At one half the weights are 1/8, 3/8, 3/8 and 1/8, so x is (1 - 12 + 21 + 10) / 8 = 2.5.
    const D3DXVECTOR3 middle = BezierPoint(0.5f, p);
    ExpectVectorNear(MakeVector((1 - 12 + 21 + 10) / 8.0f, (2 + 15 - 24 + 11) / 8.0f, (3 + 18 + 27 - 12) / 8.0f),
                     middle, 1e-5f);
}

TEST(RenderMath, MatrixMultiplyMayWriteIntoAnInput) {
    const D3DMATRIX a = Sequential(1.0f), b = Sequential(-3.0f);
    D3DMATRIX separate;
    MatrixMultiply(&separate, &a, &b);
    EXPECT_EQ(1 * -3 + 2 * 1 + 3 * 5 + 4 * 9, separate._11); // row 1 of a with column 1 of b

    // Writing products straight into an aliased output would spoil later ones: _11 would already
    // be 50 when the next element of that row still needs the old value 1.
    D3DMATRIX intoA = a, intoB = b;
    MatrixMultiply(&intoA, &intoA, &b);
    MatrixMultiply(&intoB, &a, &intoB);
    ExpectMatrixEq(separate, intoA);
    ExpectMatrixEq(separate, intoB);
}

TEST(RenderMath, LookAtStraightAheadIsIdentity) {
    const D3DXVECTOR3 eye = MakeVector(0, 0, 0), at = MakeVector(0, 0, 1), up = MakeVector(0, 1, 0);
    D3DMATRIX view;
    EXPECT_EQ(S_OK, BuildLookAtMatrix(&view, &eye, &at, &up));
    ExpectMatrixEq(Identity(), view, 1e-6f);
}

TEST(RenderMath, LookAtMovesTargetOntoViewAxis) {
    const D3DXVECTOR3 eye = MakeVector(3, 4, -5), at = MakeVector(-2, 1, 7), up = MakeVector(0, 1, 0);
    D3DMATRIX view;
    ASSERT_EQ(S_OK, BuildLookAtMatrix(&view, &eye, &at, &up));
    // A view matrix must put the eye at the origin and the target on +z at its true distance; here
    // the offset is (-5, -3, 12), about 13.34 long.
    const D3DXVECTOR3 seenEye = Transform(eye, view);
    const D3DXVECTOR3 seenTarget = Transform(at, view);
    ExpectVectorNear(MakeVector(0, 0, 0), seenEye, 1e-5f);
    ExpectVectorNear(MakeVector(0, 0, std::sqrt(25.0f + 9.0f + 144.0f)), seenTarget, 1e-4f);
}

TEST(RenderMath, LookAtFallbacks) {
    struct Case {
        const char* what;
        D3DXVECTOR3 eye, at, up;
        HRESULT result;
        D3DXVECTOR3 upColumn; // _12 _22 _32
    };
    // An up vector that is zero or parallel to the view direction leaves no perpendicular part to
    // use. The expected substitute is the y axis, or the z axis when the view itself runs along y.
    const Case cases[] = {
        {"eye at target", MakeVector(1, 1, 1), MakeVector(1, 1, 1), MakeVector(0, 1, 0), E_INVALIDARG, MakeVector(0, 1, 0)},
        {"up along view", MakeVector(0, 0, 0), MakeVector(1, 0, 0), MakeVector(2, 0, 0), S_OK, MakeVector(0, 1, 0)},
        {"view along y", MakeVector(0, 0, 0), MakeVector(0, 5, 0), MakeVector(0, 1, 0), S_OK, MakeVector(0, 0, 1)},
        {"zero up, view along y", MakeVector(0, 0, 0), MakeVector(0, -3, 0), MakeVector(0, 0, 0), S_OK,
         MakeVector(0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled with 5 to 20 beforehand, so the identity expected on failure can only come from
        // the call itself.
        D3DMATRIX view = Sequential(5.0f);
        EXPECT_EQ(c.result, BuildLookAtMatrix(&view, &c.eye, &c.at, &c.up));
        ExpectVectorNear(c.upColumn, MakeVector(view._12, view._22, view._32), 1e-6f);
        if (c.result != S_OK) ExpectMatrixEq(Identity(), view);
    }
}

TEST(RenderMath, BillboardFacesTheCamera) {
    // Heading 90, pitch 0: the camera looks along +z; the quad keeps its x-y plane, scaled.
    D3DMATRIX m;
    BuildBillboardMatrix(&m, 90.0f, 0.0f, 2.0f, 3.0f);
    ExpectVectorNear(MakeVector(2, 0, 0), Transform(MakeVector(1, 0, 0), m), 1e-5f);
    ExpectVectorNear(MakeVector(0, 3, 0), Transform(MakeVector(0, 1, 0), m), 1e-5f);
    // Local z is flattened away: a point 7 units off the quad's plane lands on its origin.
    ExpectVectorNear(MakeVector(0, 0, 0), Transform(MakeVector(0, 0, 7), m), 1e-5f);

    // Heading 0 looks along +x: Ry(90) turns the quad's x axis to -z.
    BuildBillboardMatrix(&m, 0.0f, 0.0f, 1.0f, 1.0f);
    ExpectVectorNear(MakeVector(0, 0, -1), Transform(MakeVector(1, 0, 0), m), 1e-5f);

    // Pitch turns by Rx(-pitch) first, the heading's Ry after it.
    const float c30 = std::cos(30.0f * 0.017453292f), s30 = std::sin(30.0f * 0.017453292f);
    BuildBillboardMatrix(&m, 90.0f, 30.0f, 1.0f, 1.0f);
    ExpectVectorNear(MakeVector(0, c30, -s30), Transform(MakeVector(0, 1, 0), m), 1e-5f);
    // Continues the previous result: Rx(-30) takes (0, 1, 0) to (0, c30, -s30), then Ry(90) turns
    // z into x, giving (-s30, c30, 0). The opposite order would leave a z part instead.
    BuildBillboardMatrix(&m, 0.0f, 30.0f, 1.0f, 1.0f);
    ExpectVectorNear(MakeVector(-s30, c30, 0), Transform(MakeVector(0, 1, 0), m), 1e-5f);
}

TEST(RenderMath, FrustumCulling) {
    const D3DXVECTOR3 eye = MakeVector(0, 0, 0), at = MakeVector(0, 0, 1), up = MakeVector(0, 1, 0);
    D3DMATRIX view;
    BuildLookAtMatrix(&view, &eye, &at, &up);
    const D3DMATRIX projection = Perspective();
    D3DXPLANE planes[kFrustumPlaneCount];
    FrustumPlanesFromViewProjection(&view, &projection, planes);

    struct Case {
        const char* what;
        D3DXVECTOR3 low, high;
        bool inside;
    };
    // With this projection a point is within the right plane while x <= z. The box starting at x =
    // 30 reaches only z = 12, so all its corners fail that one plane.
    const Case cases[] = {
        {"in front", MakeVector(-1, -1, 10), MakeVector(1, 1, 12), true},
        {"beyond the far plane", MakeVector(-1, -1, 150), MakeVector(1, 1, 160), false},
        {"straddling the far plane", MakeVector(-1, -1, 90), MakeVector(1, 1, 110), true},
        {"behind the eye", MakeVector(-1, -1, -20), MakeVector(1, 1, -10), false},
        {"right of the view", MakeVector(30, -1, 10), MakeVector(40, 1, 12), false},
        // x = z is the right plane: the corner (10, 0, 10) lies exactly on it.
        {"one corner on the right plane", MakeVector(10, 0, 10), MakeVector(20, 1, 10), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        D3DXVECTOR3 corners[8];
        BoxCorners(corners, c.low, c.high);
        EXPECT_EQ(c.inside, BoxInFrustum(corners, planes));
    }
}

TEST(RenderMath, FrustumPlanesCombineColumnsInOrderUnnormalised) {
    // View identity, projection with element (i, j) = 1 + 4i + j: column k is (k, 4 + k, 8 + k, 12 + k).
    const D3DMATRIX view = Identity(), projection = Sequential(1.0f);
    D3DXPLANE planes[kFrustumPlaneCount];
    FrustumPlanesFromViewProjection(&view, &projection, planes);
    const D3DXPLANE expected[kFrustumPlaneCount] = {
        {3, 3, 3, 3},     // c4 - c1
        {5, 13, 21, 29},  // c4 + c1
        {6, 14, 22, 30},  // c4 + c2
        {2, 2, 2, 2},     // c4 - c2
        {1, 1, 1, 1},     // c4 - c3
        {7, 15, 23, 31},  // c4 + c3
    };
    // Exact comparison fixes both order and scale: normalising would turn the first plane's 3 into
    // about 0.577.
    for (int i = 0; i < kFrustumPlaneCount; ++i) EXPECT_EQ(expected[i], planes[i]) << "plane " << i;
}

TEST(RenderMath, CornerExactlyOnPlaneCountsInside) {
    D3DXPLANE planes[kFrustumPlaneCount];
    // A zero normal with d = 1 evaluates to 1 for any point, which leaves plane 3 alone to decide
    // the result.
    for (D3DXPLANE& p : planes) { p.a = 0; p.b = 0; p.c = 0; p.d = 1; } // everything inside
    planes[3].a = 1; planes[3].b = 0; planes[3].c = 0; planes[3].d = -4; // inside where x >= 4
    D3DXVECTOR3 corners[8];
    BoxCorners(corners, MakeVector(0, 0, 0), MakeVector(4, 1, 1));
    EXPECT_TRUE(BoxInFrustum(corners, planes));
    BoxCorners(corners, MakeVector(0, 0, 0), MakeVector(3.99f, 1, 1));
    EXPECT_FALSE(BoxInFrustum(corners, planes));
}

TEST(RenderMath, VectorHelpers) {
    const D3DXVECTOR3 a = MakeVector(1, 2, 3), b = MakeVector(4, 5, 6);
    D3DXVECTOR3 cross;
    VectorCross(&cross, &a, &b);
    ExpectVectorNear(MakeVector(-3, 6, -3), cross, 0.0f);
    // The first component comes out as 24; stored too early, it would replace the -3 that the
    // second one needs and give -75 instead of 6.
    VectorCross(&cross, &cross, &a); // aliasing the output
    ExpectVectorNear(MakeVector(24, 6, -12), cross, 0.0f);
    EXPECT_EQ(32.0f, VectorDot(&a, &b));
    EXPECT_EQ(14.0f, VectorLengthSquared(&a));
    EXPECT_FLOAT_EQ(std::sqrt(14.0f), VectorLength(&a));
    ExpectVectorNear(MakeVector(5, 7, 9), AddVectors(a, b), 0.0f);
    ExpectVectorNear(MakeVector(2, 4, 6), ScaleVector(2.0f, a), 0.0f);
}

TEST(RenderMath, SignOfZerosAndNan) {
    EXPECT_EQ(1.0f, Sign(0.5f));
    EXPECT_EQ(-1.0f, Sign(-2.0f));
    EXPECT_EQ(0.0f, Sign(0.0f));
    EXPECT_EQ(0.0f, Sign(-0.0f));
    // NaN is neither above, below nor equal to zero, so its result is pure convention; callers
    // cannot recognise NaN from the returned sign.
    EXPECT_EQ(-1.0f, Sign(std::nanf("")));
}

TEST(RenderMath, TransformBoxTakesExtremesOfCorners) {
    D3DMATRIX m = {};
    // Swap x and y, negate z, move by (10, 20, 30).
    m._12 = 1; m._21 = 1; m._33 = -1; m._44 = 1;
    m._41 = 10; m._42 = 20; m._43 = 30;
    // Negating z swaps the ends: the old maximum 3 becomes 27, the new minimum, and 0 becomes 30.
    // Transforming the two extremes without sorting them again would leave the box inverted.
    const BoundingBox box = TransformBox({1, -1, 5, 2, 3, 0}, m);
    EXPECT_EQ(15, box.xMax); EXPECT_EQ(12, box.xMin);
    EXPECT_EQ(21, box.yMax); EXPECT_EQ(19, box.yMin);
    EXPECT_EQ(30, box.zMax); EXPECT_EQ(27, box.zMin);
    EXPECT_EQ(1.0f, Determinant3x3(m)); // two sign flips
}

TEST(RenderMath, RayHitsTriangleFromEitherSide) {
    const D3DXVECTOR3 a = MakeVector(0, 0, 5), b = MakeVector(2, 0, 5), c = MakeVector(0, 2, 5);
    const D3DXVECTOR3 forward = MakeVector(0, 0, 1), backward = MakeVector(0, 0, -1);
    // The triangle covers x + y <= 2 at z = 5: (0.5, 0.5) lies within it, (3, 3) does not. The
    // starting depths 0 and 9 give distances 5 and 4.
    const D3DXVECTOR3 front = MakeVector(0.5f, 0.5f, 0), back = MakeVector(0.5f, 0.5f, 9), miss = MakeVector(3, 3, 0);
    float t = -1;
    EXPECT_TRUE(IntersectRayTriangle(&front, &forward, &a, &b, &c, &t));
    EXPECT_FLOAT_EQ(5.0f, t);
    EXPECT_TRUE(IntersectRayTriangle(&back, &backward, &a, &b, &c, &t));
    EXPECT_FLOAT_EQ(4.0f, t);
    EXPECT_FALSE(IntersectRayTriangle(&miss, &forward, &a, &b, &c, &t));
    // This ray runs parallel to the triangle's plane, so no single crossing exists and the call
    // must report a miss.
    const D3DXVECTOR3 sideways = MakeVector(1, 0, 0);
    EXPECT_FALSE(IntersectRayTriangle(&front, &sideways, &a, &b, &c, &t));
}
