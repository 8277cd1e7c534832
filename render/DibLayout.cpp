/*
 * Works out the sizes of a packed bitmap's parts and writes the file header that goes before them.
 * The palette functions tell the two header kinds apart by the size in the first four bytes: 40
 * means an info header, and anything else is read as a core header.
 */
#include "render/DibLayout.h"

#include <cstring>

namespace {

// Copying the bytes lets the header start at any address, aligned or not.
uint32_t ReadField32(const void* header, size_t offset) {
    uint32_t value;
    std::memcpy(&value, static_cast<const uint8_t*>(header) + offset, sizeof(value));
    return value;
}

uint16_t ReadField16(const void* header, size_t offset) {
    uint16_t value;
    std::memcpy(&value, static_cast<const uint8_t*>(header) + offset, sizeof(value));
    return value;
}

void PutLittleEndian(uint8_t* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Field offsets: the bit count sits at 14 in an info header, at 10 in a core header.
constexpr size_t kInfoBitCount = 14;
constexpr size_t kInfoColorsUsed = 32;
constexpr size_t kCoreBitCount = 10;

} // namespace

// Rounds up to the next supported depth: 4 planes of 1 bit give 4, while 16 or 32 bits give 24,
// which needs no palette.
uint16_t DibBitCount(unsigned planes, unsigned bitsPerPixel) {
    const unsigned bits = planes * bitsPerPixel;
    if (bits <= 1) return 1;
    if (bits <= 4) return 4;
    if (bits <= 8) return 8;
    return 24;
}

uint32_t DibImageSize(int32_t width, int32_t height, uint16_t bitCount) {
    if (width <= 0 || height <= 0) return 0;
    // A row 5 pixels wide at 24 bits has 120 bits, which rounds up to 4 words or 16 bytes. The
    // 64-bit sums let the size limit be tested before the result is narrowed.
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4;
    const uint64_t bytes = rowBytes * static_cast<uint64_t>(height);
    return bytes <= kMaxDibImageBytes ? static_cast<uint32_t>(bytes) : 0;
}

uint16_t DibColorCount(const void* header) {
    const bool info = ReadField32(header, 0) == kDibInfoHeaderSize;
    if (info) {
        const uint32_t used = ReadField32(header, kInfoColorsUsed);
        if (used != 0) return static_cast<uint16_t>(used);
    }
    switch (ReadField16(header, info ? kInfoBitCount : kCoreBitCount)) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

uint32_t DibPaletteSize(const void* header) {
    const bool info = ReadField32(header, 0) == kDibInfoHeaderSize;
    return DibColorCount(header) * (info ? 4u : 3u);
}

void WriteBitmapFileHeader(uint8_t* out, uint32_t headerSize, uint32_t paletteSize, uint32_t imageSize) {
    // With a 40-byte header and a 1024-byte palette the pixels start at 14 + 40 + 1024 = 1078.
    const uint32_t bitsOffset = kBitmapFileHeaderSize + headerSize + paletteSize;
    PutLittleEndian(out, kBitmapFileType, 2);
    PutLittleEndian(out + 2, bitsOffset + imageSize, 4);
    PutLittleEndian(out + 6, 0, 4); // both reserved words
    PutLittleEndian(out + 10, bitsOffset, 4);
}
