/*
 * Checks the two gamma table builders against fixed numbers and general rules. One test pins
 * chosen entries for several gamma values, one shows that gamma 100 and the linear builder give
 * the same ramp, and one sweeps all 256 byte values for the upper bound and for order.
 */
#include "frame/device/GammaRamp.h"

#include <gtest/gtest.h>

namespace {

TEST(GammaRamp, RowsOfTheTable)
{
    struct Row { int gamma; int entry0, entry128, entry255; };
    // Up to 100 the rows fit a slope of 56 + 2 * gamma per entry: gamma 10 gives 76, and 76 * 128
    // = 9728. Above 100 entry 0 lifts off zero while entry 255 stays at 65355.
    const Row rows[] = {
        {10, 0, 9728, 19380}, {50, 0, 19968, 39780}, {100, 0, 32768, 65280},
        {101, 585, 33097, 65355}, {150, 19200, 42368, 65355}, {200, 38325, 51893, 65355},
        {0, 0, 56 * 128, 56 * 255},
    };
    for (const Row& row : rows) {
        uint16_t table[kGammaRampEntries];
        ComputeGammaTable(static_cast<uint8_t>(row.gamma), table);
        EXPECT_EQ(table[0], row.entry0) << row.gamma;
        EXPECT_EQ(table[128], row.entry128) << row.gamma;
        EXPECT_EQ(table[255], row.entry255) << row.gamma;
    }
}

TEST(GammaRamp, Gamma100IsTheLinearRamp)
{
    uint16_t table[kGammaRampEntries], linear[kGammaRampEntries];
    ComputeGammaTable(100, table);
    ComputeLinearGammaTable(linear);
    for (int i = 0; i < kGammaRampEntries; ++i) {
        EXPECT_EQ(table[i], 256 * i);
        EXPECT_EQ(linear[i], 256 * i);
    }
}

TEST(GammaRamp, EveryGammaStaysInBoundsAndRises)
{
    for (int g = 0; g <= 255; ++g) {
        uint16_t table[kGammaRampEntries];
        ComputeGammaTable(static_cast<uint8_t>(g), table);
        for (int i = 0; i < kGammaRampEntries; ++i) {
            ASSERT_LE(table[i], kGammaRampTop) << "gamma " << g << " entry " << i;
            if (i > 0) {
                ASSERT_GE(table[i], table[i - 1]) << "gamma " << g << " entry " << i;
            }
        }
    }
}

}  // namespace
