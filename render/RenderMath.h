#pragma once
// Geometry for the scene and the models: row vectors, row-major matrices
// (p x M, translation in the fourth row), left-handed, angles in degrees.

#include "d3dx/D3dxMath.h"

constexpr float kDegreesToRadians = 0.017453292f;
constexpr int kFrustumPlaneCount = 6;

// Planes of the current view (not normalised), written after each view change.
extern D3DXPLANE g_FrustumPlanes[kFrustumPlaneCount];

// Cubic Bezier point with t weighting the first point: t = 1 gives p[0], t = 0 gives p[3].
D3DXVECTOR3 BezierPoint(float t, const D3DXVECTOR3* p);

// out = a x b; out may be a or b.
void MatrixMultiply(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b);

// Left-handed view matrix. E_INVALIDARG (out the identity) when the view direction
// or every up candidate is degenerate.
HRESULT BuildLookAtMatrix(D3DMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at, const D3DXVECTOR3* up);

// Turns a unit quad in the x-y plane to face a camera of the given heading and pitch
// (degrees) and scales it by sx, sy; depth is flattened to 0.
D3DMATRIX* BuildBillboardMatrix(D3DMATRIX* out, float heading, float pitch, float sx, float sy);

// The six planes of view x projection, in the order right, left, bottom, top, far, near.
void FrustumPlanesFromViewProjection(const D3DMATRIX* view, const D3DMATRIX* projection, D3DXPLANE* planes);

// False only when some plane has all eight corners strictly outside it.
bool BoxInFrustum(const D3DXVECTOR3* corners, const D3DXPLANE* planes);

D3DXVECTOR3 AddVectors(D3DXVECTOR3 a, D3DXVECTOR3 b);
D3DXVECTOR3 ScaleVector(float s, D3DXVECTOR3 v);
float VectorLengthSquared(const D3DXVECTOR3* v);
float VectorLength(const D3DXVECTOR3* v);
float VectorDot(const D3DXVECTOR3* a, const D3DXVECTOR3* b);
D3DXVECTOR3* VectorCross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b);
// 1, 0 or -1; a NaN gives -1.
float Sign(float x);
D3DXVECTOR3 MakeVector(float x, float y, float z);

// Axis-aligned box as x max, x min, y max, y min, z max, z min.
struct BoundingBox {
    float xMax, xMin, yMax, yMin, zMax, zMin;
};

// The box around the eight transformed corners (no division by w).
BoundingBox TransformBox(BoundingBox box, D3DMATRIX m);
// Determinant of the upper-left 3x3 block.
float Determinant3x3(D3DMATRIX m);
// Ray against triangle, hits from either side; stores the ray parameter in *t on a hit.
bool IntersectRayTriangle(const D3DXVECTOR3* origin, const D3DXVECTOR3* direction, const D3DXVECTOR3* a,
                          const D3DXVECTOR3* b, const D3DXVECTOR3* c, float* t);
