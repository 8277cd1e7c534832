#pragma once
// One frame of the scene without the device: the spray, the caustic animation, the water,
// the fade after a cut and the map's instances; and the view from the camera globals. The
// Windows frame adds the texture animation, the road lights (whose update rebuilds pool
// buffers) and the device calls.

#include "d3dx/D3dxMath.h"

// The scene counts in units of 100 ms.
float SceneUnits(float elapsedMs);

// Spray bursts, caustic frames, water time and bump matrix, the falling fade, the map.
void AdvanceSceneFrame(float dt);

// The view matrix of the camera globals; a camera that is not finite is first put on the
// fixed view over the town.
D3DXMATRIX CameraViewMatrix();
