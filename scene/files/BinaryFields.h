#pragma once
// The little-endian fields of the scene's binary files: read through ByteCursor (a short
// block fails the cursor and yields zeros) and written by ByteWriter, so each format's
// reader and writer name the same fields in the same order.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "base/ByteCursor.h"

inline int32_t ReadInt32(ByteCursor& cursor) { return static_cast<int32_t>(cursor.ReadLittleEndian32()); }

inline float ReadFloat32(ByteCursor& cursor) { return cursor.ReadLittleEndianFloat(); }

// A NUL-terminated name whose terminator lies within the next fieldSize bytes, copied into
// out (fieldSize bytes); false, with the cursor failed, when it does not.
bool ReadTerminatedName(ByteCursor& cursor, char* out, size_t fieldSize);

class ByteWriter {
public:
    void U8(uint8_t value) { bytes_.push_back(value); }
    void U16(uint16_t value) {
        U8(static_cast<uint8_t>(value));
        U8(static_cast<uint8_t>(value >> 8));
    }
    void U32(uint32_t value) {
        U16(static_cast<uint16_t>(value));
        U16(static_cast<uint16_t>(value >> 16));
    }
    void Int32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void Float32(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        U32(bits);
    }
    // The name, at most fieldSize - 1 characters of it, and one NUL byte.
    void Name(const char* name, size_t fieldSize) {
        size_t length = 0;
        while (length + 1 < fieldSize && name[length] != '\0') ++length;
        bytes_.insert(bytes_.end(), name, name + length);
        U8(0);
    }

    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};
