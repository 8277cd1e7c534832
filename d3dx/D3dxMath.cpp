/*
 * Computes matrix, plane, quaternion and vector operations in plain float arithmetic, with no
 * state kept between calls. A result that depends on inputs is worked out in full before it is
 * stored through pOut; keep that order, since it lets a caller pass one object as both input and
 * output. The matrix operators forward to D3DXMatrixMultiply, reflection goes through
 * D3DXPlaneNormalize, and length and normalisation rest on D3DXVec3Dot.
 */
#include "d3dx/D3dxMath.h"

#include <cmath>

D3DXMATRIX::D3DXMATRIX(float f11, float f12, float f13, float f14,
                       float f21, float f22, float f23, float f24,
                       float f31, float f32, float f33, float f34,
                       float f41, float f42, float f43, float f44) {
    _11 = f11; _12 = f12; _13 = f13; _14 = f14;
    _21 = f21; _22 = f22; _23 = f23; _24 = f24;
    _31 = f31; _32 = f32; _33 = f33; _34 = f34;
    _41 = f41; _42 = f42; _43 = f43; _44 = f44;
}

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& other) const {
    D3DXMATRIX result;
    D3DXMatrixMultiply(&result, this, &other);
    return result;
}

D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& other) {
    D3DXMatrixMultiply(this, this, &other);
    return *this;
}

// Compares exactly, with no tolerance; a matrix holding a NaN is unequal even to itself.
bool D3DXMATRIX::operator==(const D3DXMATRIX& other) const {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m[r][c] != other.m[r][c]) return false;
    return true;
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) pOut->m[r][c] = (r == c) ? 1.0f : 0.0f;
    return pOut;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2) {
    D3DXMATRIX product;  // built aside: pOut may alias either input
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            product.m[r][c] = pM1->m[r][0] * pM2->m[0][c] + pM1->m[r][1] * pM2->m[1][c] +
                              pM1->m[r][2] * pM2->m[2][c] + pM1->m[r][3] * pM2->m[3][c];
    *pOut = product;
    return pOut;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* pOut, const D3DXMATRIX* pM) {
    D3DXMATRIX transposed;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) transposed.m[r][c] = pM->m[c][r];
    *pOut = transposed;
    return pOut;
}

// The 3x3 minor of m without row r and column c.
static float Minor(const D3DXMATRIX& m, int r, int c) {
    // The nine kept elements land in e row by row, so e[0] to e[2] are the top row along which the
    // determinant is expanded. For r = 0, c = 0 they are _22, _23 and _24.
    float e[9];
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        if (i == r) continue;
        for (int j = 0; j < 4; ++j)
            if (j != c) e[n++] = m.m[i][j];
    }
    return e[0] * (e[4] * e[8] - e[5] * e[7]) - e[1] * (e[3] * e[8] - e[5] * e[6]) +
           e[2] * (e[3] * e[7] - e[4] * e[6]);
}

// Inverts by cofactors: the adjugate divided by the determinant. For the diagonal (2, 2, 2, 1) the
// determinant is 8 and cofactor[0][0] is 4, so _11 becomes 4 / 8 = 0.5.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* pOut, FLOAT* pDeterminant, const D3DXMATRIX* pM) {
    float cofactor[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) cofactor[r][c] = (((r + c) & 1) ? -1.0f : 1.0f) * Minor(*pM, r, c);
    float determinant = 0.0f;
    for (int c = 0; c < 4; ++c) determinant += pM->m[0][c] * cofactor[0][c];
    // Stored before the singularity test, so the caller gets the value even when the function
    // returns null.
    if (pDeterminant) *pDeterminant = determinant;
    // Only an exact zero counts as singular, so nearly singular matrices pass. The finite test
    // catches a determinant that overflowed or became NaN.
    if (determinant == 0.0f || !std::isfinite(determinant)) return nullptr;
    float scale = 1.0f / determinant;
    D3DXMATRIX inverse;  // the adjugate is the transposed cofactor matrix
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) inverse.m[r][c] = cofactor[c][r] * scale;
    *pOut = inverse;
    return pOut;
}

// For a unit normal n the matrix maps p to p - 2 (n . p + d) n, with the d part in the fourth row.
// Plane (0, 1, 0, -3) gives _22 = -1 and _42 = 6, so y = 5 goes to 1. A zero normal becomes the
// zero plane and yields the identity.
D3DXMATRIX* D3DXMatrixReflect(D3DXMATRIX* pOut, const D3DXPLANE* pPlane) {
    D3DXPLANE p;
    D3DXPlaneNormalize(&p, pPlane);
    *pOut = D3DXMATRIX(1 - 2 * p.a * p.a, -2 * p.a * p.b, -2 * p.a * p.c, 0,
                       -2 * p.b * p.a, 1 - 2 * p.b * p.b, -2 * p.b * p.c, 0,
                       -2 * p.c * p.a, -2 * p.c * p.b, 1 - 2 * p.c * p.c, 0,
                       -2 * p.d * p.a, -2 * p.d * p.b, -2 * p.d * p.c, 1);
    return pOut;
}

// pQ is not normalised here; another length would distort the rotation. With z = w = 0.7071, a
// quarter turn about z, _11 is 0 and _12 is 1, so (1, 0, 0) goes to (0, 1, 0).
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* pOut, const D3DXQUATERNION* pQ) {
    const float x = pQ->x, y = pQ->y, z = pQ->z, w = pQ->w;
    *pOut = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,
                       2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,
                       2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0,
                       0, 0, 0, 1);
    return pOut;
}

D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* pOut, const D3DXVECTOR3* pPoint, const D3DXVECTOR3* pNormal) {
    *pOut = D3DXPLANE(pNormal->x, pNormal->y, pNormal->z, -D3DXVec3Dot(pPoint, pNormal));
    return pOut;
}

// d is scaled along with the normal, so the plane keeps its points: (0, 2, 0, -6) becomes (0, 1,
// 0, -3).
D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* pOut, const D3DXPLANE* pP) {
    float length = std::sqrt(pP->a * pP->a + pP->b * pP->b + pP->c * pP->c);
    float scale = length > 0.0f ? 1.0f / length : 0.0f;
    *pOut = D3DXPLANE(pP->a * scale, pP->b * scale, pP->c * scale, pP->d * scale);
    return pOut;
}

FLOAT D3DXPlaneDotCoord(const D3DXPLANE* pP, const D3DXVECTOR3* pV) {
    return pP->a * pV->x + pP->b * pV->y + pP->c * pV->z + pP->d;
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* pOut, const D3DXQUATERNION* pQ1,
                                    const D3DXQUATERNION* pQ2, FLOAT t) {
    float cosine = pQ1->x * pQ2->x + pQ1->y * pQ2->y + pQ1->z * pQ2->z + pQ1->w * pQ2->w;
    float sign = 1.0f;
    if (cosine < 0.0f) {  // q and -q are the same rotation: take the shorter arc
        cosine = -cosine;
        sign = -1.0f;
    }
    float weight1 = 1.0f - t;
    float weight2 = t;
    // Nearly equal keys: the arc is too short for sin() to divide by, blend linearly.
    if (cosine < 0.9999f) {
        // At 60 degrees and t = 0.5 both weights are 0.5 / 0.866 = 0.577, which keeps the result
        // of unit keys at unit length. The test above also keeps a cosine rounded past 1 away from
        // acos.
        float angle = std::acos(cosine);
        float inverseSine = 1.0f / std::sin(angle);
        weight1 = std::sin((1.0f - t) * angle) * inverseSine;
        weight2 = std::sin(t * angle) * inverseSine;
    }
    // Only the second key is flipped, so t = 1 may return -pQ2, the same rotation.
    weight2 *= sign;
    *pOut = D3DXQUATERNION(weight1 * pQ1->x + weight2 * pQ2->x, weight1 * pQ1->y + weight2 * pQ2->y,
                           weight1 * pQ1->z + weight2 * pQ2->z, weight1 * pQ1->w + weight2 * pQ2->w);
    return pOut;
}

FLOAT D3DXVec3Dot(const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2) {
    return pV1->x * pV2->x + pV1->y * pV2->y + pV1->z * pV2->z;
}

D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2) {
    *pOut = D3DXVECTOR3(pV1->y * pV2->z - pV1->z * pV2->y, pV1->z * pV2->x - pV1->x * pV2->z,
                        pV1->x * pV2->y - pV1->y * pV2->x);
    return pOut;
}

FLOAT D3DXVec3Length(const D3DXVECTOR3* pV) {
    return std::sqrt(D3DXVec3Dot(pV, pV));
}

D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV) {
    float length = D3DXVec3Length(pV);
    *pOut = length > 0.0f ? *pV / length : D3DXVECTOR3(0, 0, 0);
    return pOut;
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM) {
    const float x = pV->x, y = pV->y, z = pV->z;
    float w = x * pM->_14 + y * pM->_24 + z * pM->_34 + pM->_44;
    // An affine matrix gives w = 1, which changes nothing. When w is 0 the factor is 0 too, so the
    // result is the origin.
    float scale = w != 0.0f ? 1.0f / w : 0.0f;
    *pOut = D3DXVECTOR3((x * pM->_11 + y * pM->_21 + z * pM->_31 + pM->_41) * scale,
                        (x * pM->_12 + y * pM->_22 + z * pM->_32 + pM->_42) * scale,
                        (x * pM->_13 + y * pM->_23 + z * pM->_33 + pM->_43) * scale);
    return pOut;
}

D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM) {
    const float x = pV->x, y = pV->y, z = pV->z;
    *pOut = D3DXVECTOR3(x * pM->_11 + y * pM->_21 + z * pM->_31, x * pM->_12 + y * pM->_22 + z * pM->_32,
                        x * pM->_13 + y * pM->_23 + z * pM->_33);
    return pOut;
}
