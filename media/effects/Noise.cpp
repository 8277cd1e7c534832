/*
 * Builds smooth pseudo-random fields from an integer hash: ValueNoise blends the hashes of the
 * eight lattice corners around a point, and FractalNoise layers several such fields.
 */
#include "Noise.h"

#include <algorithm>
#include <cmath>

float Hash01(uint32_t a, uint32_t b, uint32_t c)
{
    uint32_t h = a * 374761393u + b * 668265263u + c * 2246822519u + 3266489917u;
    h = (h ^ (h >> 15)) * 2246822519u;
    h = (h ^ (h >> 13)) * 3266489917u;
    h ^= h >> 16;
    // Keeps 24 bits, which a float holds exactly; both 0 and 1 can occur.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// The slope is zero at 0 and 1, so neighbouring cells join without a crease.
static float Fade(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

float ValueNoise(float x, float y, float z, uint32_t seed)
{
    const float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    // Lattice coordinates wrap as unsigned numbers, so negative space hashes too.
    const uint32_t ix = static_cast<uint32_t>(static_cast<int32_t>(fx));
    const uint32_t iy = static_cast<uint32_t>(static_cast<int32_t>(fy));
    // The seed moves the lattice along z, 7919 cells per step, so nearby seeds sample distant
    // parts of the same hash.
    const uint32_t iz = static_cast<uint32_t>(static_cast<int32_t>(fz)) + seed * 7919u;
    const float tx = Fade(x - fx), ty = Fade(y - fy), tz = Fade(z - fz);
    float corners[2][2][2];
    for (uint32_t k = 0; k < 2; ++k)
        for (uint32_t j = 0; j < 2; ++j)
            for (uint32_t i = 0; i < 2; ++i) corners[k][j][i] = Hash01(ix + i, iy + j, iz + k);
    float planes[2];
    for (int k = 0; k < 2; ++k) {
        const float near = corners[k][0][0] + (corners[k][0][1] - corners[k][0][0]) * tx;
        const float far = corners[k][1][0] + (corners[k][1][1] - corners[k][1][0]) * tx;
        planes[k] = near + (far - near) * ty;
    }
    return planes[0] + (planes[1] - planes[0]) * tz;
}

float FractalNoise(float x, float y, float z, int octaves, uint32_t seed)
{
    float sum = 0.0f, weight = 0.5f, total = 0.0f, scale = 1.0f;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += weight * ValueNoise(x * scale, y * scale, z * scale, seed + static_cast<uint32_t>(octave));
        total += weight;
        weight *= 0.5f;
        scale *= 2.0f;
    }
    // Dividing by the weights used restores 0..1: three octaves total 0.875. At least one octave
    // is needed, or this is 0 / 0.
    return sum / total;
}

float SmoothStep(float edge0, float edge1, float value)
{
    // The edges must differ, or the division has a zero divisor.
    const float t = std::clamp((value - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
