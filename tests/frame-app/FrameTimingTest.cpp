#include <gtest/gtest.h>

#include <cstdint>

#include "frame/FrameTiming.h"

namespace {

struct TimingCase {
    uint32_t now;
    uint32_t last;
    float elapsed;
};

void PrintTo(const TimingCase& c, std::ostream* out) { *out << c.now << " - " << c.last; }

class FrameTimingTable : public ::testing::TestWithParam<TimingCase> {};

TEST_P(FrameTimingTable, GivesWholeMilliseconds)
{
    const TimingCase& c = GetParam();
    EXPECT_EQ(ElapsedMilliseconds(c.now, c.last), c.elapsed);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, FrameTimingTable,
    ::testing::Values(
        TimingCase{1000, 984, 16.0f},
        TimingCase{5, 5, 0.0f},
        // After hours of uptime a float reading would lose whole milliseconds; the
        // 32-bit difference keeps every frame's 16 or 17 ms.
        TimingCase{100000017u, 100000000u, 17.0f},
        TimingCase{4000000016u, 4000000000u, 16.0f},
        // The counter wraps after 49.7 days.
        TimingCase{10u, 4294967290u, 16.0f},
        // A reading older than the last one gives 0.
        TimingCase{984, 1000, 0.0f},
        TimingCase{0, 1, 0.0f}));

} // namespace
