#pragma once
// The water's vertex-shader constants and the mirrored view of the reflection pass, computed
// without the device so the mapping of the reflection onto the water can be checked.
// The shader reads c0 and c1 (clip position into the reflection texture), c2 (caustic scroll)
// and c4 to c7 (its transform); c8 to c11 feed a fog value that reaches no output, and c20
// is not read at all: they are loaded all the same.

#include <cstdint>

#include "d3dx/D3dxMath.h"

constexpr int kWaterConstantMapping = 0;    // c0: x offset, scale, bias; c1: the same for y
constexpr int kWaterConstantScroll = 2;
constexpr int kWaterConstantTransform = 4;  // four registers
constexpr int kWaterConstantFogRows = 8;    // four registers
constexpr int kWaterConstantFogRange = 10;  // overwrites the third fog row
constexpr int kWaterConstantSpare = 20;
constexpr float kCausticScrollRate = 0.025f; // texture units per scene time unit

struct WaterConstants {
    float mappingX[4];       // c0
    float mappingY[4];       // c1
    float fogRows[16];       // c8..c11: view x projection as it is, row by row
    float fogRange[4];       // c10
    float spare[4];          // c20
    float transform[16];     // c4..c7: transpose of world x view x projection
    float scroll[4];         // c2
};

// quality 1 is the bump-mapped water (its reflection mapping is pulled in slightly), 0 the plain.
WaterConstants ComputeWaterConstants(uint8_t quality, const D3DXMATRIX& world, const D3DXMATRIX& view,
                                     const D3DXMATRIX& projection, float waterTime);

// What the water shader writes as the reflection coordinates of a clip-space position (x, y, z).
// It divides by z, not w: with the scene's projection z and w differ little in the distance.
void WaterReflectionCoordinates(const WaterConstants& constants, const float clip[4], float* u, float* v);

// The view seen in the water plane y = waterLevel: reflect(plane) x view.
D3DXMATRIX MirroredView(const D3DXMATRIX& view, float waterLevel);
// The sky's view: the same turn without the translation.
D3DXMATRIX SkyView(const D3DXMATRIX& view);
