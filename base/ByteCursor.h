// Bounds-checked reading of outside bytes held in memory. Every reader of outside bytes goes
// through it: a read past the end sets `failed` and yields zeros (or NULL), so a reader checks
// `failed` once after a group of reads and never steps past the end of its buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct ByteCursor {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    bool failed = false;

    ByteCursor() = default;
    ByteCursor(const void* bytes, size_t length)
        : data(static_cast<const uint8_t*>(bytes)), size(bytes ? length : 0) {}

    size_t Remaining() const { return position < size ? size - position : 0; }
    bool AtEnd() const { return position >= size; }

    // The byte `ahead` places after the position, or 0 when that lies past the end.
    uint8_t Peek(size_t ahead = 0) const { return ahead < Remaining() ? data[position + ahead] : 0; }

    // Moves to an absolute offset; past the end fails and stops at the end.
    void Seek(size_t offset) {
        if (offset > size) { failed = true; position = size; return; }
        position = offset;
    }
    // Moves on by count bytes; past the end fails and stops at the end.
    void Skip(size_t count) {
        if (count > Remaining()) { failed = true; position = size; return; }
        position += count;
    }
    uint8_t ReadU8() {
        if (Remaining() < 1) { failed = true; return 0; }
        return data[position++];
    }
    uint16_t ReadLittleEndian16() {
        uint16_t low = ReadU8();
        return static_cast<uint16_t>(low | (ReadU8() << 8));
    }
    uint32_t ReadLittleEndian32() {
        uint32_t low = ReadLittleEndian16();
        return low | (static_cast<uint32_t>(ReadLittleEndian16()) << 16);
    }
    // An IEEE single-precision float stored little-endian.
    float ReadLittleEndianFloat() {
        const uint32_t bits = ReadLittleEndian32();
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    // A pointer to the next count bytes, or NULL (and failure) when fewer remain.
    const uint8_t* Take(size_t count) {
        if (count > Remaining()) { failed = true; position = size; return nullptr; }
        const uint8_t* start = data + position;
        position += count;
        return start;
    }
};
