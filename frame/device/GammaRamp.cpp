/*
 * Fills gamma tables with straight integer ramps, one shaped by a percent setting and one fixed,
 * writing only to the caller's array.
 */
#include "frame/device/GammaRamp.h"

void ComputeGammaTable(uint8_t gamma, uint16_t table[kGammaRampEntries])
{
    const int g = gamma;
    if (g <= 100) {
        // At g = 100, k is 256, the same table as ComputeLinearGammaTable.
        const int k = 2 * g + 56;
        for (int i = 0; i < kGammaRampEntries; ++i) table[i] = static_cast<uint16_t>(k * i);
        return;
    }
    // At g = 200, k is 106 and entry 0 is 65355 - 106 * 255 = 38325.
    const int k = static_cast<int>(256.0f - static_cast<float>(g - 100) * 1.5f);
    for (int i = 0; i < kGammaRampEntries; ++i) {
        table[i] = static_cast<uint16_t>(kGammaRampTop - k * (255 - i));
    }
}

void ComputeLinearGammaTable(uint16_t table[kGammaRampEntries])
{
    for (int i = 0; i < kGammaRampEntries; ++i) table[i] = static_cast<uint16_t>(256 * i);
}
