#pragma once
// The scene's default-pool objects: the reflection target and the fader's target, each with
// its own depth surface. A device Reset refuses to keep them, so they are released before
// it and made again after it.

#include "d3dx/D3dBase.h"

struct IDirect3DDevice8;

// The 512 x 512 reflection target and depth surface, whichever is missing; a failed create
// leaves NULL and the reflection pass is skipped. Once called, every later
// CreateSceneDefaultPool makes the scene's objects again.
void CreateReflectionTarget(IDirect3DDevice8* device, D3DFORMAT format, D3DFORMAT depthFormat);
// After a Reset: what is missing of the reflection's and the fader's objects, once loading
// has made them the first time; nothing before.
void CreateSceneDefaultPool(IDirect3DDevice8* device, D3DFORMAT format, D3DFORMAT depthFormat);
// Releases those that exist; safe to repeat.
void ReleaseSceneDefaultPool();
