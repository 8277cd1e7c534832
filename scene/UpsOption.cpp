/*
 * Maps stored 2 and 1 to a flag of 1 and 0, and back; any nonzero flag stores as 2.
 */
#include "scene/UpsOption.h"

namespace {
constexpr uint32_t kStoredOn = 2;
constexpr uint32_t kStoredOff = 1;
} // namespace

uint8_t UpsFromStoredValue(uint32_t stored, uint8_t current)
{
    if (stored == kStoredOn) return 1;
    if (stored == kStoredOff) return 0;
    return current;
}

uint32_t UpsToStoredValue(uint8_t ups) { return ups ? kStoredOn : kStoredOff; }
