/*
 * Steps one 32-bit state per draw and returns its bits 16 to 30, so a seed fixes the whole
 * sequence.
 */
#include "scene/SceneRandom.h"

namespace {
uint32_t g_RandomState = 1;
}

void SeedSceneRandom(uint32_t seed) { g_RandomState = seed; }

int SceneRand() {
    g_RandomState = g_RandomState * 214013u + 2531011u;
    return static_cast<int>((g_RandomState >> 16) & 0x7FFFu);
}

float SceneRandFraction() { return static_cast<float>(SceneRand()) / static_cast<float>(kSceneRandMax); }
