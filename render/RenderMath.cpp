/*
 * Builds view and billboard matrices, extracts and tests frustum planes, transforms boxes and
 * intersects rays with triangles. The small vector helpers return by value, and the larger
 * functions are put together from them and MatrixMultiply. Culling takes two steps:
 * FrustumPlanesFromViewProjection turns the two matrices into six planes, then BoxInFrustum tests
 * eight corners against such an array. The functions here do not touch g_FrustumPlanes themselves;
 * the caller passes the array to fill or to test.
 */
#include "render/RenderMath.h"

#include <cmath>
#include <cstring>

D3DXPLANE g_FrustumPlanes[kFrustumPlaneCount];

namespace {

// Absolute limit, in the units of the input, below which BuildLookAtMatrix treats a length as zero
// instead of dividing by it.
constexpr float kDegenerateLength = 1e-6f;

D3DMATRIX IdentityMatrix() {
    D3DMATRIX m;
    std::memset(&m, 0, sizeof(m));
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

D3DXVECTOR3 Subtract(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return MakeVector(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The three axis rotations in the row-vector convention.
D3DMATRIX RotationX(float radians) {
    D3DMATRIX m = IdentityMatrix();
    const float c = std::cos(radians), s = std::sin(radians);
    // Row 2 is where the y axis goes: (0, c, s), so 90 degrees turns y into z.
    m._22 = c; m._23 = s;
    m._32 = -s; m._33 = c;
    return m;
}

D3DMATRIX RotationY(float radians) {
    D3DMATRIX m = IdentityMatrix();
    const float c = std::cos(radians), s = std::sin(radians);
    // Row 1 is (c, 0, -s): 90 degrees turns x into -z, and z into x.
    m._11 = c; m._13 = -s;
    m._31 = s; m._33 = c;
    return m;
}

D3DMATRIX RotationZ(float radians) {
    D3DMATRIX m = IdentityMatrix();
    const float c = std::cos(radians), s = std::sin(radians);
    m._11 = c; m._12 = s;
    m._21 = -s; m._22 = c;
    return m;
}

// The planes are not normalised, so the result is the distance times the length of the normal. Its
// sign is what counts: 0 or more is the inside.
float PlaneDistance(const D3DXPLANE& plane, const D3DXVECTOR3& p) {
    return plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d;
}

// Column k (0-based) of m as (_1k, _2k, _3k, _4k).
void MatrixColumn(const D3DMATRIX& m, int k, float column[4]) {
    for (int row = 0; row < 4; ++row) column[row] = m.m[row][k];
}

// For a row vector p, each clip coordinate is p times one column of the matrix. A sum or
// difference of two columns therefore holds the plane coefficients directly.
D3DXPLANE CombineColumns(const float base[4], float sign, const float other[4]) {
    D3DXPLANE plane;
    plane.a = base[0] + sign * other[0];
    plane.b = base[1] + sign * other[1];
    plane.c = base[2] + sign * other[2];
    plane.d = base[3] + sign * other[3];
    return plane;
}

} // namespace

D3DXVECTOR3 MakeVector(float x, float y, float z) {
    D3DXVECTOR3 v;
    v.x = x; v.y = y; v.z = z;
    return v;
}

D3DXVECTOR3 AddVectors(D3DXVECTOR3 a, D3DXVECTOR3 b) { return MakeVector(a.x + b.x, a.y + b.y, a.z + b.z); }

D3DXVECTOR3 ScaleVector(float s, D3DXVECTOR3 v) { return MakeVector(s * v.x, s * v.y, s * v.z); }

float VectorLengthSquared(const D3DXVECTOR3* v) { return v->x * v->x + v->y * v->y + v->z * v->z; }

float VectorLength(const D3DXVECTOR3* v) { return std::sqrt(VectorLengthSquared(v)); }

float VectorDot(const D3DXVECTOR3* a, const D3DXVECTOR3* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

D3DXVECTOR3* VectorCross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    // Through a temporary so out may alias an input.
    const D3DXVECTOR3 cross = MakeVector(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
    *out = cross;
    return out;
}

float Sign(float x) {
    if (x > 0.0f) return 1.0f;
    if (x == 0.0f) return 0.0f;
    return -1.0f;
}

// Reads four points from p. The weights add up to 1; t = 0.5 gives 0.125, 0.375, 0.375 and 0.125.
D3DXVECTOR3 BezierPoint(float t, const D3DXVECTOR3* p) {
    const float s = 1.0f - t;
    const float w0 = std::pow(t, 3.0f);
    const float w1 = 3.0f * std::pow(t, 2.0f) * s;
    const float w2 = 3.0f * t * std::pow(s, 2.0f);
    const float w3 = std::pow(s, 3.0f);
    const D3DXVECTOR3 first = AddVectors(ScaleVector(w0, p[0]), ScaleVector(w1, p[1]));
    const D3DXVECTOR3 second = AddVectors(ScaleVector(w2, p[2]), ScaleVector(w3, p[3]));
    return AddVectors(first, second);
}

void MatrixMultiply(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b) {
    // The sums go to a local matrix because writing to out at once would spoil entries still to be
    // read when out is an input, as in the second product of BuildBillboardMatrix.
    D3DMATRIX product;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a->m[i][k] * b->m[k][j];
            product.m[i][j] = sum;
        }
    }
    *out = product;
}

HRESULT BuildLookAtMatrix(D3DMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at, const D3DXVECTOR3* up) {
    *out = IdentityMatrix();

    D3DXVECTOR3 view = Subtract(*at, *eye);
    float length = VectorLength(&view);
    if (length < kDegenerateLength) return E_INVALIDARG;
    view = ScaleVector(1.0f / length, view);

    // Up made perpendicular to the view; when it runs along the view, try y and then z.
    D3DXVECTOR3 upward = Subtract(*up, ScaleVector(VectorDot(up, &view), view));
    length = VectorLength(&upward);
    if (length < kDegenerateLength) {
        // The dot product of the y axis with view is just view.y, so this is the same projection
        // as above. With up and view both (0, 1, 0) it gives zero again, and the z axis is then
        // taken unchanged.
        upward = Subtract(MakeVector(0.0f, 1.0f, 0.0f), ScaleVector(view.y, view));
        length = VectorLength(&upward);
    }
    if (length < kDegenerateLength) {
        upward = Subtract(MakeVector(0.0f, 0.0f, 1.0f), ScaleVector(view.z, view));
        length = VectorLength(&upward);
    }
    if (length < kDegenerateLength) return E_INVALIDARG;
    upward = ScaleVector(1.0f / length, upward);

    D3DXVECTOR3 right;
    // Upward and view are perpendicular unit vectors, so right needs no normalising. The operand
    // order makes it left-handed: y cross z gives (1, 0, 0).
    VectorCross(&right, &upward, &view);

    out->_11 = right.x;  out->_21 = right.y;  out->_31 = right.z;
    out->_12 = upward.x; out->_22 = upward.y; out->_32 = upward.z;
    out->_13 = view.x;   out->_23 = view.y;   out->_33 = view.z;
    // Minus the eye's position along the new axes, so the eye itself maps to the origin. An eye at
    // (0, 0, -5) looking at the origin gets _43 = 5, which puts the origin 5 in front.
    out->_41 = -VectorDot(eye, &right);
    out->_42 = -VectorDot(eye, &upward);
    out->_43 = -VectorDot(eye, &view);
    return S_OK;
}

D3DMATRIX* BuildBillboardMatrix(D3DMATRIX* out, float heading, float pitch, float sx, float sy) {
    const D3DMATRIX pitchRotation = RotationX(-pitch * kDegreesToRadians);
    // Heading 90 with pitch 0 leaves the quad unturned.
    const D3DMATRIX headingRotation = RotationY((90.0f - heading) * kDegreesToRadians);
    const D3DMATRIX roll = RotationZ(0.0f);
    D3DMATRIX turn;
    MatrixMultiply(&turn, &pitchRotation, &headingRotation);
    MatrixMultiply(&turn, &turn, &roll);

    D3DMATRIX scale = IdentityMatrix();
    scale._11 = sx;
    scale._22 = sy;
    scale._33 = 0.0f;
    // Scale is the left factor, so it acts first, along the quad's own axes. Its zero third row
    // carries over to the product, which therefore has no inverse.
    MatrixMultiply(out, &scale, &turn);
    return out;
}

void FrustumPlanesFromViewProjection(const D3DMATRIX* view, const D3DMATRIX* projection, D3DXPLANE* planes) {
    D3DMATRIX combined;
    MatrixMultiply(&combined, view, projection);
    float c1[4], c2[4], c3[4], c4[4];
    MatrixColumn(combined, 0, c1);
    MatrixColumn(combined, 1, c2);
    MatrixColumn(combined, 2, c3);
    MatrixColumn(combined, 3, c4);
    // A point is inside the right plane when x <= w in clip space, that is w - x >= 0: the fourth
    // column minus the first.
    planes[0] = CombineColumns(c4, -1.0f, c1);
    planes[1] = CombineColumns(c4, 1.0f, c1);
    planes[2] = CombineColumns(c4, 1.0f, c2);
    planes[3] = CombineColumns(c4, -1.0f, c2);
    planes[4] = CombineColumns(c4, -1.0f, c3);
    planes[5] = CombineColumns(c4, 1.0f, c3);
}

// The test is conservative: a box beyond a frustum edge may still return true when no single plane
// has it wholly outside. A corner exactly on a plane counts as inside.
bool BoxInFrustum(const D3DXVECTOR3* corners, const D3DXPLANE* planes) {
    for (int plane = 0; plane < kFrustumPlaneCount; ++plane) {
        bool anyInside = false;
        for (int corner = 0; corner < 8 && !anyInside; ++corner)
            anyInside = PlaneDistance(planes[plane], corners[corner]) >= 0.0f;
        if (!anyInside) return false;
    }
    return true;
}

BoundingBox TransformBox(BoundingBox box, D3DMATRIX m) {
    const float xs[2] = {box.xMax, box.xMin};
    const float ys[2] = {box.yMax, box.yMin};
    const float zs[2] = {box.zMax, box.zMin};
    BoundingBox result = {};
    bool first = true;
    for (float x : xs) {
        for (float y : ys) {
            for (float z : zs) {
                const float tx = x * m._11 + y * m._21 + z * m._31 + m._41;
                const float ty = x * m._12 + y * m._22 + z * m._32 + m._42;
                const float tz = x * m._13 + y * m._23 + z * m._33 + m._43;
                // The first corner sets all six bounds. Starting from the zeros of result would
                // stretch the box to the origin: x from 1 to 2 moved by 10 would give a minimum of
                // 0 instead of 11.
                if (first) {
                    result = {tx, tx, ty, ty, tz, tz};
                    first = false;
                    continue;
                }
                result.xMax = std::fmax(result.xMax, tx); result.xMin = std::fmin(result.xMin, tx);
                result.yMax = std::fmax(result.yMax, ty); result.yMin = std::fmin(result.yMin, ty);
                result.zMax = std::fmax(result.zMax, tz); result.zMin = std::fmin(result.zMin, tz);
            }
        }
    }
    return result;
}

// Expansion along the first row. The result is negative when the block mirrors and 0 when it
// flattens, as a billboard matrix does.
float Determinant3x3(D3DMATRIX m) {
    return m._11 * (m._22 * m._33 - m._23 * m._32) -
           m._12 * (m._21 * m._33 - m._23 * m._31) +
           m._13 * (m._21 * m._32 - m._22 * m._31);
}

bool IntersectRayTriangle(const D3DXVECTOR3* origin, const D3DXVECTOR3* direction, const D3DXVECTOR3* a,
                          const D3DXVECTOR3* b, const D3DXVECTOR3* c, float* t) {
    const D3DXVECTOR3 edge1 = Subtract(*b, *a);
    const D3DXVECTOR3 edge2 = Subtract(*c, *a);
    D3DXVECTOR3 p;
    VectorCross(&p, direction, &edge2);
    float det = VectorDot(&edge1, &p);
    D3DXVECTOR3 test;
    // A triangle seen from its other side gives a negative det. Negating test along with det also
    // flips u, w and the final numerator, so one set of comparisons serves both sides.
    if (det > 0.0f) {
        test = Subtract(*origin, *a);
    } else {
        test = Subtract(*a, *origin);
        det = -det;
    }
    // Near zero the ray runs along the triangle's plane, or the triangle is tiny. This and the
    // later misses leave *t untouched.
    if (det < 0.0001f) return false;
    // u and w are barycentric coordinates still multiplied by det, so they are compared with det
    // instead of 1 and the division waits for a hit.
    const float u = VectorDot(&test, &p);
    if (u < 0.0f || u > det) return false;
    D3DXVECTOR3 q;
    VectorCross(&q, &test, &edge1);
    const float w = VectorDot(direction, &q);
    if (w < 0.0f || u + w > det) return false;
    *t = VectorDot(&edge2, &q) * (1.0f / det);
    // The parameter counts in lengths of direction and its sign is not tested, so a triangle
    // behind the origin is a hit with a negative *t.
    return true;
}
