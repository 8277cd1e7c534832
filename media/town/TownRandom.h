#pragma once
// The generator's own seeded random numbers: the same seed gives the same town on every
// machine and compiler (the C library's rand is neither).
#include <cstdint>

class TownRandom {
public:
    explicit TownRandom(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}

    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    float Range(float low, float high) { return low + (high - low) * Unit(); }
    // Uniform in [0, count).
    int Below(int count) { return static_cast<int>(Next() % static_cast<uint32_t>(count)); }

private:
    uint32_t state;
};
