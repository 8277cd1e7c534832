#pragma once
// The scene's random numbers: the Windows C run-time's generator (a 15-bit linear
// congruential one), the same on every build, so the shot shuffle, the spray and the road
// lights behave alike natively and on Windows, and a fraction rand() / 32767 reaches 1.0
// exactly when the generator returns its maximum.

#include <cstdint>

constexpr int kSceneRandMax = 32767;

void SeedSceneRandom(uint32_t seed);
// 0 to 32767.
int SceneRand();
// SceneRand() / 32767: 0.0 to 1.0, both included.
float SceneRandFraction();
