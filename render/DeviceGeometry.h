#pragma once
// Geometry helpers that talk to the device or the desktop.

#include <windows.h>

#include "d3dx/D3dBase.h"
#include "render/RenderMath.h"

// Reads the device's view and projection and writes the six planes (world coordinates).
void ExtractFrustumPlanes(IDirect3DDevice8* device, D3DXPLANE* planes);

// The device's world, view and projection transforms multiplied in that order, as the
// editors' picking projects points to the screen.
D3DXMATRIX DeviceWorldViewProjection(IDirect3DDevice8* device);

// Writes a four-vertex screen rectangle (viewport fractions) into the first 112 bytes
// of a ScreenVertex buffer. E_FAIL when the lock fails.
HRESULT WriteScreenRect(D3DVIEWPORT8 viewport, IDirect3DVertexBuffer8* buffer, float x, float y, float w, float h,
                        D3DCOLOR colour, float texLeft, float texTop, float texRight, float texBottom);

// As WriteScreenRect for a w x h rectangle centred on (cx, cy), rotated by angle degrees,
// its vertical offsets stretched by the 4:3 aspect of an 800 x 600 screen.
HRESULT WriteRotatedScreenRect(D3DVIEWPORT8 viewport, IDirect3DVertexBuffer8* buffer, float angle, float cx,
                               float cy, float w, float h, D3DCOLOR colour, float texLeft, float texTop,
                               float texRight, float texBottom);

// A copy of the screen; the caller owns the bitmap. NULL when it cannot be made.
HBITMAP CaptureDesktop();
