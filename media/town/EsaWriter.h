#pragma once
// Writes .esa animation bytes: one position and one rotation track per bone of the mesh the
// animation belongs to, keys on a fixed time grid.
#include <cstdint>
#include <vector>

struct BoneKey {
    float position[3];
    float rotation[4]; // quaternion x, y, z, w
};

struct BoneAnimation {
    std::vector<BoneKey> keys; // key i at time i x keyStep
};

// length and keyStep in milliseconds; every bone needs length / keyStep + 1 keys.
std::vector<uint8_t> WriteEsa(uint32_t length, uint32_t keyStep, const std::vector<BoneAnimation>& bones);
