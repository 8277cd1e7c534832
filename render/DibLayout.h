#pragma once
// Sizes and headers of packed device-independent bitmaps (a BITMAPINFOHEADER or a
// BITMAPCOREHEADER, the palette, the pixel rows), kept free of GDI so they are tested alone.
#include <cstddef>
#include <cstdint>

constexpr uint32_t kDibInfoHeaderSize = 40;   // BITMAPINFOHEADER
constexpr uint32_t kDibCoreHeaderSize = 12;   // BITMAPCOREHEADER
constexpr uint32_t kBitmapFileHeaderSize = 14;
constexpr uint16_t kBitmapFileType = 0x4D42;  // "BM"
// Largest pixel block a bitmap may take; beyond it the conversion is refused.
constexpr uint64_t kMaxDibImageBytes = 256u << 20;

// Bits per pixel of the packed image for a bitmap of planes x bitsPerPixel: 1, 4, 8 or 24.
uint16_t DibBitCount(unsigned planes, unsigned bitsPerPixel);
// Bytes of the pixel rows: each row a whole number of 32-bit words; 0 for an empty, a
// negative or an oversized image.
uint32_t DibImageSize(int32_t width, int32_t height, uint16_t bitCount);
// Palette colours of either header kind: a BITMAPINFOHEADER's used-colour count when it is
// not 0, otherwise 2, 16 or 256 for 1, 4 or 8 bits and 0 for any other bit count.
uint16_t DibColorCount(const void* header);
// Palette bytes: 4 a colour after a BITMAPINFOHEADER, 3 after a BITMAPCOREHEADER.
uint32_t DibPaletteSize(const void* header);
// The 14-byte BITMAPFILEHEADER that turns a packed DIB into a BMP file.
void WriteBitmapFileHeader(uint8_t* out, uint32_t headerSize, uint32_t paletteSize, uint32_t imageSize);
