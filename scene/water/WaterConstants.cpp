/*
 * Computes the numbers that lay the reflection texture on the water, and the view matrices for the
 * mirrored scene and the sky. ComputeWaterConstants fills the register values from the matrices
 * and the time, and WaterReflectionCoordinates repeats on the CPU the mapping that they describe.
 * The functions keep no state, so they can be called in any order.
 */
#include "scene/water/WaterConstants.h"

#include <cstring>

namespace {

void SetFour(float* out, float a, float b, float c, float d) {
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = d;
}

} // namespace

WaterConstants ComputeWaterConstants(uint8_t quality, const D3DXMATRIX& world, const D3DXMATRIX& view,
                                     const D3DXMATRIX& projection, float waterTime) {
    WaterConstants out;
    if (quality == 1) {
        // The bump offsets push the lookup outward; the pulled-in range keeps it inside the texture.
        SetFour(out.mappingX, 1.0f, 0.49f, -0.01f, 1.0f);
        SetFour(out.mappingY, 1.0f, 0.485f, 0.005f, 1.0f);
    } else {
        // With x / z running from -1 to 1, u runs from (-1 + 1) * 0.5 = 0 to (1 + 1) * 0.5 = 1.
        SetFour(out.mappingX, 1.0f, 0.5f, 0.0f, 1.0f);
        SetFour(out.mappingY, 1.0f, 0.5f, 0.0f, 1.0f);
    }
    D3DXMATRIX viewProjection;
    D3DXMatrixMultiply(&viewProjection, &view, &projection);
    std::memcpy(out.fogRows, &viewProjection, sizeof out.fogRows);
    SetFour(out.fogRange, 1.0f, 1000.0f, 1000.0f, 0.0f);
    SetFour(out.spare, 0.0f, 10.0f, 5.0f, 0.0f);
    D3DXMATRIX full, transposed;
    D3DXMatrixMultiply(&full, &world, &viewProjection);
    D3DXMatrixTranspose(&transposed, &full);
    std::memcpy(out.transform, &transposed, sizeof out.transform);
    SetFour(out.scroll, waterTime * kCausticScrollRate, waterTime * kCausticScrollRate, 0.0f, 0.0f);
    return out;
}

void WaterReflectionCoordinates(const WaterConstants& c, const float clip[4], float* u, float* v) {
    // z must not be 0. Below, y is negated because v grows downward while clip y grows upward.
    const float q = 1.0f / clip[2];
    *u = (clip[0] * q + c.mappingX[0]) * c.mappingX[1] + c.mappingX[2];
    *v = (-clip[1] * q + c.mappingY[0]) * c.mappingY[1] + c.mappingY[2];
}

D3DXMATRIX MirroredView(const D3DXMATRIX& view, float waterLevel) {
    const D3DXVECTOR3 point(0.0f, waterLevel, 0.0f);
    const D3DXVECTOR3 normal(0.0f, 1.0f, 0.0f);
    D3DXPLANE plane;
    D3DXPlaneFromPointNormal(&plane, &point, &normal);
    D3DXMATRIX reflect, mirrored;
    D3DXMatrixReflect(&reflect, &plane);
    // With row vectors the left matrix acts first, so a point is mirrored in world space and then
    // viewed: at level 5, y = 8 becomes 2.
    D3DXMatrixMultiply(&mirrored, &reflect, &view);
    return mirrored;
}

D3DXMATRIX SkyView(const D3DXMATRIX& view) {
    D3DXMATRIX sky = view;
    // D3DX keeps the translation in the fourth row.
    sky._41 = 0.0f;
    sky._42 = 0.0f;
    sky._43 = 0.0f;
    sky._44 = 1.0f;
    return sky;
}
