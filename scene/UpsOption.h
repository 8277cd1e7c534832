#pragma once
// The registry form of the scene's "UPS" option: 2 stores on, 1 off. A value that is
// neither (0 when the value is missing) leaves the option as it was.

#include <cstdint>

uint8_t UpsFromStoredValue(uint32_t stored, uint8_t current);
uint32_t UpsToStoredValue(uint8_t ups);
