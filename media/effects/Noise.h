#pragma once
// Repeatable procedural noise for the effect media: the same inputs give the same
// values on every run, so the generated files are byte-for-byte reproducible.

#include <cstdint>

// A hash of three integers in 0..1.
float Hash01(uint32_t a, uint32_t b, uint32_t c);

// Smooth value noise in 0..1 over 3D space, one lattice point per unit.
float ValueNoise(float x, float y, float z, uint32_t seed);

// Octaves of ValueNoise, each twice the frequency and half the weight; 0..1.
float FractalNoise(float x, float y, float z, int octaves, uint32_t seed);

// 0 below edge0, 1 above edge1, a smooth curve between.
float SmoothStep(float edge0, float edge1, float value);
