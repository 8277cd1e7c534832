#pragma once
// The scene's projection for the tests that place points on its screen: 54 by 44 degrees,
// near 0.05, far 1000, _44 left at 1.
#include <cmath>

#include "d3dx/D3dxMath.h"

inline D3DXMATRIX SceneProjection() {
    const float zn = 0.05f, zf = 1000.0f;
    D3DXMATRIX p;
    D3DXMatrixIdentity(&p);
    p._11 = 1.0f / std::tan(0.9424778f / 2.0f);
    p._22 = 1.0f / std::tan(0.7679449f / 2.0f);
    p._33 = zf / (zf - zn);
    p._34 = 1.0f;
    p._43 = -zn * zf / (zf - zn);
    return p;
}
