// Where the settings persist: named 32-bit values (the registry key on Windows, a map in tests).
#pragma once

#include <cstdint>

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // False when the value is missing, is not a four-byte number, or cannot be read.
    virtual bool ReadDword(const char* name, uint32_t* value) = 0;

    // A value that cannot be written is dropped; the other values are still written.
    virtual void WriteDword(const char* name, uint32_t value) = 0;
};
