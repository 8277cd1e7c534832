#pragma once
// The display gamma table made from the gamma setting (percent, 100 = linear).

#include <cstdint>

constexpr int kGammaRampEntries = 256;
constexpr uint16_t kGammaRampTop = 65355;  // top entry of the lifted ramps

// One table (the red, green and blue tables are all the same):
//   g <= 100: entry i = (2g + 56) * i, a darker linear ramp;
//   g > 100:  entry i = 65355 - k * (255 - i) with k = trunc(256 - (g - 100) * 1.5),
//             which lifts the dark end and keeps the top fixed.
// Every entry lies in 0..65355 for every g.
void ComputeGammaTable(uint8_t gamma, uint16_t table[kGammaRampEntries]);

// The linear ramp 256 * i restored when the saver closes.
void ComputeLinearGammaTable(uint16_t table[kGammaRampEntries]);
