/*
 * Checks the D3DX vector, matrix, plane and quaternion functions against results worked out by
 * hand. Points are row vectors multiplied from the left, so a translation sits in the fourth row
 * and the left matrix of a product acts first. Many calls pass the same object as input and
 * output, which fails if a function writes a component before it has finished reading. The tests
 * share the asymmetric matrix from Sample and the two comparison helpers.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "d3dx/D3dxMath.h"

namespace {

// An absolute bound per component. Near 1310 neighbouring floats lie about 0.00012 apart, so the
// reflected point below has to come out exactly.
constexpr float kTolerance = 1e-5f;

void ExpectVector(const D3DXVECTOR3& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, kTolerance);
    EXPECT_NEAR(v.y, y, kTolerance);
    EXPECT_NEAR(v.z, z, kTolerance);
}

void ExpectMatrix(const D3DXMATRIX& actual, const D3DXMATRIX& expected) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual.m[r][c], expected.m[r][c], kTolerance) << r << "," << c;
}

// An affine matrix that is not symmetric, so a transposed result or swapped index shows. Its
// determinant is 26, which makes it invertible, and its translation is (5, 6, 7).
D3DXMATRIX Sample() {
    return D3DXMATRIX(2, 0, 0, 0, 0, 3, 1, 0, 0, -1, 4, 0, 5, 6, 7, 1);
}

TEST(D3dxMath, MultiplyAppliesTheFirstMatrixFirstAndMayAliasItsInputs) {
    D3DXMATRIX scale(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1);
    D3DXMATRIX move(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1);
    D3DXMATRIX product;
    // The other order would move first and give (1 + 10) * 2 = 22 for x instead of 12.
    D3DXMatrixMultiply(&product, &scale, &move);
    D3DXVECTOR3 p(1, 1, 1);
    D3DXVec3TransformCoord(&p, &p, &product);
    ExpectVector(p, 12, 22, 32);  // scaled, then moved

    D3DXMATRIX a = Sample(), b = Sample();
    D3DXMATRIX expected;
    D3DXMatrixMultiply(&expected, &a, &b);
    // Output equal to the first input; the separate result above is the reference.
    D3DXMatrixMultiply(&a, &a, &b);
    ExpectMatrix(a, expected);
    D3DXMatrixMultiply(&b, &a, &b);  // out equal to the second input
    D3DXMATRIX check;
    D3DXMATRIX sample = Sample();
    // a now holds Sample squared and b has been overwritten, so the reference is built from
    // expected and a fresh Sample, into a matrix that aliases neither.
    D3DXMatrixMultiply(&check, &expected, &sample);
    ExpectMatrix(b, check);
    // Hand-worked element: row 4 of Sample x column 2 of Sample = 5*0 + 6*3 + 7*-1 + 1*6 = 17.
    EXPECT_FLOAT_EQ(expected._42, 17.0f);
}

TEST(D3dxMath, TransposeInPlace) {
    D3DXMATRIX m = Sample();
    D3DXMatrixTranspose(&m, &m);
    // Both halves of each swapped pair are checked: a copy in place without a temporary would lose
    // one of the two values. Values only move, so the comparison is exact.
    EXPECT_EQ(m._14, 5.0f);
    EXPECT_EQ(m._41, 0.0f);
    EXPECT_EQ(m._23, -1.0f);
    EXPECT_EQ(m._32, 1.0f);
}

TEST(D3dxMath, InverseInPlaceUndoesTheMatrixAndRefusesASingularOne) {
    D3DXMATRIX m = Sample();
    D3DXMATRIX original = m;
    FLOAT determinant = 0;
    // The result pointer is the output matrix on success, and here that is also the input.
    ASSERT_EQ(D3DXMatrixInverse(&m, &determinant, &m), &m);
    // The fourth column is (0, 0, 0, 1), so only the upper 3 x 3 counts: 2 * (3 * 4 - 1 * -1).
    EXPECT_NEAR(determinant, 2 * (3 * 4 + 1), kTolerance);  // 26
    D3DXMATRIX product, identity;
    D3DXMatrixMultiply(&product, &original, &m);
    ExpectMatrix(product, *D3DXMatrixIdentity(&identity));

    // The second row is twice the first, so the determinant is 0.
    D3DXMATRIX singular(1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    D3DXMATRIX untouched = singular;
    // Failure is told by a null return, the determinant pointer is optional, and the output must
    // stay as it was, which matters when it is also the input.
    EXPECT_EQ(D3DXMatrixInverse(&singular, nullptr, &singular), nullptr);
    EXPECT_EQ(singular, untouched);
}

TEST(D3dxMath, PlaneFromPointNormalAndReflection) {
    D3DXVECTOR3 point(0, -1155, 0), normal(0, 1, 0);
    D3DXPLANE plane;
    D3DXPlaneFromPointNormal(&plane, &point, &normal);
    // The last plane coefficient is minus the dot product of normal and point: -(1 * -1155) =
    // 1155.
    EXPECT_EQ(plane, D3DXPLANE(0, 1, 0, 1155));

    D3DXMATRIX mirror;
    D3DXMatrixReflect(&mirror, &plane);
    D3DXVECTOR3 p(3, -1000, 4);  // 155 above the water
    D3DXVec3TransformCoord(&p, &p, &mirror);
    ExpectVector(p, 3, -1310, 4);  // 155 below it

    // An unnormalised plane reflects the same way: x + y = 2 scaled by 3.
    D3DXPLANE slanted(3, 3, 0, -6);
    // The plane has to be normalised inside. Using (3, 3, 0, -6) as it stands would send the
    // origin to (36, 36, 0), since -2 * -6 * 3 = 36.
    D3DXMatrixReflect(&mirror, &slanted);
    D3DXVECTOR3 origin(0, 0, 0);
    D3DXVec3TransformCoord(&origin, &origin, &mirror);
    ExpectVector(origin, 2, 2, 0);
}

TEST(D3dxMath, QuaternionRotationMatchesTheRowVectorConvention) {
    // A quaternion holds the sine and cosine of half the angle; 0.017453292 turns degrees into
    // radians, so half is 45 degrees.
    const float half = 0.5f * 90.0f * 0.017453292f;
    D3DXQUATERNION aboutY(0, std::sin(half), 0, std::cos(half));
    D3DXMATRIX m;
    D3DXMatrixRotationQuaternion(&m, &aboutY);
    D3DXVECTOR3 p(1, 0, 0);
    D3DXVec3TransformNormal(&p, &p, &m);
    // A transposed matrix would turn the other way and give (0, 0, 1).
    ExpectVector(p, 0, 0, -1);  // D3DXMatrixRotationY(90) row 1 = (0, 0, -1)
    D3DXQUATERNION aboutZ(0, 0, std::sin(half), std::cos(half));
    D3DXMatrixRotationQuaternion(&m, &aboutZ);
    p = D3DXVECTOR3(1, 0, 0);
    D3DXVec3TransformNormal(&p, &p, &m);
    ExpectVector(p, 0, 1, 0);
}

TEST(D3dxMath, SlerpEndsMidpointAndShorterArc) {
    D3DXQUATERNION identity(0, 0, 0, 1);
    // A quarter turn about z, again by its half angle of 45 degrees.
    const float s = std::sin(0.5f * 1.5707964f), c = std::cos(0.5f * 1.5707964f);
    D3DXQUATERNION quarterTurn(0, 0, s, c);
    D3DXQUATERNION q;
    D3DXQuaternionSlerp(&q, &identity, &quarterTurn, 0.0f);
    EXPECT_NEAR(q.w, 1.0f, kTolerance);
    D3DXQuaternionSlerp(&q, &identity, &quarterTurn, 1.0f);
    EXPECT_NEAR(q.z, s, kTolerance);
    D3DXQuaternionSlerp(&q, &identity, &quarterTurn, 0.5f);  // an eighth turn
    // Halfway to 90 degrees is a 45-degree turn, whose half angle is 22.5 degrees or 0.3926991.
    EXPECT_NEAR(q.z, std::sin(0.3926991f), kTolerance);
    EXPECT_NEAR(q.w, std::cos(0.3926991f), kTolerance);

    // The negated key is the same rotation: the result must still be the eighth turn.
    D3DXQUATERNION negated(0, 0, -s, -c);
    D3DXQuaternionSlerp(&q, &identity, &negated, 0.5f);
    // q and -q are the same rotation, so the sign of the whole result is left open: z is compared
    // by size, and z * w does not change when both flip. The long way round would give a size of
    // sin(67.5 degrees), about 0.924, instead of 0.383.
    EXPECT_NEAR(std::fabs(q.z), std::sin(0.3926991f), kTolerance);
    EXPECT_NEAR(q.z * q.w, std::sin(0.3926991f) * std::cos(0.3926991f), kTolerance);

    // Equal keys take the linear path and stay finite.
    D3DXQuaternionSlerp(&q, &quarterTurn, &quarterTurn, 0.3f);
    EXPECT_NEAR(q.z, s, kTolerance);
    EXPECT_NEAR(q.w, c, kTolerance);
}

TEST(D3dxMath, TransformCoordDividesByWAndTransformNormalIgnoresTranslation) {
    D3DXMATRIX projective(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0);  // w = z
    D3DXVECTOR3 p(2, 4, 2);
    // The transformed point is (2, 4, 2) with w = 2, and dividing by w gives (1, 2, 1).
    D3DXVec3TransformCoord(&p, &p, &projective);
    ExpectVector(p, 1, 2, 1);

    D3DXMATRIX m = Sample();
    D3DXVECTOR3 n(1, 1, 1);
    D3DXVec3TransformNormal(&n, &n, &m);
    // Each component is the sum of a column of Sample's upper three rows, such as 0 + 3 - 1 = 2
    // for y. Adding the translation would give (7, 8, 12).
    ExpectVector(n, 2, 2, 5);
}

TEST(D3dxMath, VectorHelpers) {
    D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0), out;
    D3DXVec3Cross(&out, &x, &y);
    ExpectVector(out, 0, 0, 1);
    D3DXVECTOR3 v(3, 0, 4);
    EXPECT_FLOAT_EQ(D3DXVec3Length(&v), 5.0f);
    D3DXVec3Normalize(&v, &v);
    ExpectVector(v, 0.6f, 0, 0.8f);
    D3DXVECTOR3 zero(0, 0, 0);
    // A zero vector has no direction; the result must be zero rather than the NaN of a division by
    // length 0.
    D3DXVec3Normalize(&out, &zero);
    ExpectVector(out, 0, 0, 0);
    D3DXPLANE plane(0, 2, 0, -4);
    D3DXVECTOR3 above(0, 5, 0);
    // The plane is not normalised, so this is the plain sum 2 * 5 - 4 = 6 and not the distance,
    // which is 3.
    EXPECT_FLOAT_EQ(D3DXPlaneDotCoord(&plane, &above), 6.0f);
}

}  // namespace
