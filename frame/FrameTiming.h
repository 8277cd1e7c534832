#pragma once
// Elapsed time between two readings of the system's millisecond counter. Platform-free.

#include <cstdint>

// Milliseconds from last to now. The counter is 32-bit and wraps after 49.7 days, so the
// difference is taken in its own modular arithmetic; a reading older than the last one
// (a negative difference) gives 0.
float ElapsedMilliseconds(uint32_t now, uint32_t last);
