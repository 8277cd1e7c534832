/*
 * Searches for the NUL only within the field size and the bytes left, so a failed read leaves out
 * untouched.
 */
#include "scene/files/BinaryFields.h"

bool ReadTerminatedName(ByteCursor& cursor, char* out, size_t fieldSize) {
    const size_t window = cursor.Remaining() < fieldSize ? cursor.Remaining() : fieldSize;
    const uint8_t* start = window ? cursor.data + cursor.position : nullptr;
    const void* terminator = window ? std::memchr(start, 0, window) : nullptr;
    if (!terminator) {
        cursor.failed = true;
        return false;
    }
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(terminator) - start);
    // The terminator was found inside the window, so length + 1 cannot exceed fieldSize.
    std::memcpy(out, start, length + 1);
    cursor.Skip(length + 1);
    return true;
}
