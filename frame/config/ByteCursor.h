// A bounds-checked read position over bytes held in memory: every reader of outside bytes in
// the frame's texts goes through it, so no reader can step past the end of its buffer.
#pragma once

#include <cstddef>
#include <cstdint>

struct ByteCursor {
    const uint8_t* position = nullptr;
    const uint8_t* end = nullptr;
    bool failed = false;  // set when a read asked for bytes past the end

    ByteCursor(const uint8_t* data, size_t size) : position(data), end(data ? data + size : data) {}

    size_t Remaining() const { return static_cast<size_t>(end - position); }
    bool AtEnd() const { return position >= end; }

    // The byte `ahead` places after the position, or 0 when that lies past the end.
    uint8_t Peek(size_t ahead = 0) const { return ahead < Remaining() ? position[ahead] : 0; }

    // Moves on by count bytes; a move past the end stops at the end and marks the cursor failed.
    void Skip(size_t count)
    {
        if (count > Remaining()) {
            failed = true;
            count = Remaining();
        }
        position += count;
    }
};
