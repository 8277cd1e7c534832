// The bytes of a "CustomData" resource of the program.
#pragma once

#include <cstddef>
#include <cstdint>

// False, with no bytes, when the resource is missing.
bool LoadCustomDataResource(int id, const uint8_t** data, size_t* size);
