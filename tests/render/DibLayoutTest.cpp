// Packed-DIB arithmetic: the bit counts a bitmap is packed at, the row padding, the palette
// of either header kind and the BMP file header put in front.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "render/DibLayout.h"

namespace {

// Copies in the host's byte order, so the field comes out little-endian only on a little-endian
// machine. The offset is not checked: at + 2 must not exceed the vector's size.
void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t v) { std::memcpy(bytes.data() + at, &v, 2); }
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); }

// Offset 14 holds the bit count and 32 the number of colours used; every other field past the size
// stays 0.
std::vector<uint8_t> InfoHeader(uint16_t bitCount, uint32_t colorsUsed) {
    std::vector<uint8_t> header(kDibInfoHeaderSize, 0);
    Put32(header, 0, kDibInfoHeaderSize);
    Put16(header, 14, bitCount);
    Put32(header, 32, colorsUsed);
    return header;
}

// A core header has 16-bit width and height, so its bit count sits at 10 instead of 14. It has no
// colours-used field, which leaves the bit count alone to decide the palette.
std::vector<uint8_t> CoreHeader(uint16_t bitCount) {
    std::vector<uint8_t> header(kDibCoreHeaderSize, 0);
    Put32(header, 0, kDibCoreHeaderSize);
    Put16(header, 10, bitCount);
    return header;
}

TEST(DibLayout, BitCountsAreRaisedToThoseOfAPackedImage) {
    // Expected is the next of 1, 4, 8 and 24 at or above planes x bits: 1 x 5 gives 8. 32 comes
    // down to 24, and 0 still gives 1.
    const struct {
        unsigned planes, bits;
        uint16_t packed;
    } cases[] = {{1, 1, 1}, {1, 2, 4}, {2, 2, 4}, {1, 4, 4}, {1, 5, 8}, {1, 8, 8}, {1, 16, 24}, {1, 24, 24},
                 {1, 32, 24}, {0, 0, 1}};
    for (const auto& c : cases) EXPECT_EQ(c.packed, DibBitCount(c.planes, c.bits)) << c.planes << " x " << c.bits;
}

TEST(DibLayout, RowsArePaddedToWholeWords) {
    // A row takes whole 32-bit words: 3 pixels at 24 bits are 72 bits, so 3 words or 12 bytes, and
    // 5 rows make 60. Zero or negative sizes give 0.
    const struct {
        int32_t width, height;
        uint16_t bits;
        uint32_t bytes;
    } cases[] = {
        {1, 1, 1, 4},     {32, 2, 1, 8},    {33, 1, 1, 8},      {3, 5, 24, 60}, {4, 1, 24, 12},
        {7, 3, 8, 24},    {640, 480, 24, 640 * 480 * 3},        {0, 10, 24, 0}, {10, 0, 24, 0},
        {-4, 4, 24, 0},   {4, -4, 24, 0},   {100000, 100000, 24, 0}, // past the largest image
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.bytes, DibImageSize(c.width, c.height, c.bits)) << c.width << " x " << c.height << " x " << c.bits;
}

TEST(DibLayout, PaletteFollowsTheHeaderKind) {
    // An info header's palette entry takes 4 bytes, a core header's 3. Colours used of 0 means the
    // full palette up to 8 bits; otherwise the count stands, even at 24 bits: 5 x 4 = 20.
    const struct {
        std::vector<uint8_t> header;
        uint16_t colours;
        uint32_t bytes;
    } cases[] = {
        {InfoHeader(1, 0), 2, 8},     {InfoHeader(4, 0), 16, 64},   {InfoHeader(8, 0), 256, 1024},
        {InfoHeader(24, 0), 0, 0},    {InfoHeader(8, 17), 17, 68},  {InfoHeader(24, 5), 5, 20},
        {CoreHeader(1), 2, 6},        {CoreHeader(8), 256, 768},    {CoreHeader(24), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.colours, DibColorCount(c.header.data())) << c.header.size() << " " << c.bytes;
        EXPECT_EQ(c.bytes, DibPaletteSize(c.header.data())) << c.header.size() << " " << c.bytes;
    }
}

TEST(DibLayout, FileHeaderPointsPastHeaderAndPalette) {
    uint8_t out[kBitmapFileHeaderSize];
    // Filled with a nonzero pattern so that a byte left unwritten, such as a reserved word, fails
    // the comparison.
    std::memset(out, 0xAA, sizeof(out));
    WriteBitmapFileHeader(out, 40, 1024, 300);
    const uint8_t expected[kBitmapFileHeaderSize] = {
        'B',  'M',              // type
        0x62, 0x05, 0,    0,    // file size: 14 + 40 + 1024 + 300 = 1378
        0,    0,    0,    0,    // both reserved words
        0x36, 0x04, 0,    0,    // bits offset: 14 + 40 + 1024 = 1078
    };
    EXPECT_EQ(0, std::memcmp(expected, out, sizeof(out)));
}

} // namespace
