#pragma once
// Geometry shared by the road, track and map editors: the screen-square pick of a point, a
// unit direction that refuses to normalise a vector too short to have one, and the handle
// rules of a chain of cubic segments (point 3s on the curve, 3s + 1 and 3s + 2 its handles).

#include "d3dx/D3dxMath.h"

// Vectors shorter than this have no direction for the editors' handle and insert rules.
constexpr float kEditorMinLength = 1.0e-4f;

// v / |v| into *out, or false (and *out untouched) when |v| is below kEditorMinLength.
bool UnitDirection(const D3DXVECTOR3& v, D3DXVECTOR3* out);

// Projects p as a row vector by m (world x view x projection) and tests whether (x, y) lies
// strictly inside the square of halfSize world units around it, on a screen whose half
// width and half height are given (0.5 for viewport fractions, pixels otherwise; y down).
// Points at or behind the eye (clip z or w not above 0) never hit. *depth gets the clip z.
bool PickSquareHit(const D3DMATRIX& m, const D3DXVECTOR3& p, float halfSize, float halfWidth, float halfHeight,
                   float x, float y, float* depth);

// The handle across the joint from handle `moved`, in a chain of count points, and the points
// that aim it: opposite := points[base] + unit(points[to] - points[from]) x its old distance
// from points[base]. On a loop the last incoming handle and handle 1 pair across point 0.
// False when `moved` has no partner.
struct HandlePartner {
    int opposite, base, from, to;
};
bool FindHandlePartner(int moved, int count, bool closed, HandlePartner* out);

// *opposite := base + unit(direction) x |*opposite - base|: it turns onto the line through the
// joint and keeps its length. A direction too short to have one leaves it where it is.
void AimAcrossJoint(const D3DXVECTOR3& base, const D3DXVECTOR3& direction, D3DXVECTOR3* opposite);

// Closes a loop: *last := first, and *lastHandle continues the first point's outgoing handle
// (from second through first) at its old distance from *last; with no such direction the
// handle moves with the last point instead.
void CloseChain(const D3DXVECTOR3& first, const D3DXVECTOR3& second, D3DXVECTOR3* lastHandle, D3DXVECTOR3* last);
