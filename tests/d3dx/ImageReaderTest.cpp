/*
 * Builds picture files in memory, decodes them with the d3dx readers and compares the result with
 * the picture that went in. The round trips mostly go through DecodeImage, which has to pick the
 * reader from the bytes, while the truncation and corruption checks call ReadTga, ReadBmp,
 * ReadJpeg or ReadPng directly, so a refusal comes from that reader. Where a format cannot hold
 * the whole source, the source is first reduced to what the file keeps, or a tolerance is allowed.
 * Pixels are 32-bit values with alpha in the top byte, then red, green and blue.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "ImageFiles.h"
#include "d3dx/Image.h"

namespace {

using d3dx::Image;
using image_files::MakePattern;

// Largest per-channel difference between two images of the same size.
int MaxDifference(const Image& a, const Image& b, bool compareAlpha) {
    // The loop runs over a's pixel count and indexes b with it, so b must hold at least as many
    // pixels as a.
    int worst = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift = 0; shift < (compareAlpha ? 32 : 24); shift += 8) {
            // Both channels become int before the subtraction; unsigned values would wrap when b
            // is the brighter one.
            int d = std::abs(int((a.pixels[i] >> shift) & 255) - int((b.pixels[i] >> shift) & 255));
            if (d > worst) worst = d;
        }
    return worst;
}

// One TGA layout with the format and accuracy expected from it. Keeping the top five of eight bits
// loses at most 7 (a channel of 7 becomes 0), hence the tolerance of 7 in the 16-bit rows.
struct TgaCase {
    int bits;
    bool runLength, topToBottom, rightToLeft;
    D3DFORMAT expectedFormat;
    int tolerance;  // 16-bit keeps 5 bits a channel
};

class TgaVariants : public ::testing::TestWithParam<TgaCase> {};

// Encodes one pattern in the layout of the parameter and expects the same upright picture back,
// whatever the row order, column order or packing in the file.
TEST_P(TgaVariants, DecodeToTheSamePicture) {
    const TgaCase& c = GetParam();
    // Width and height differ, so a reader that swaps them fails the size checks below.
    Image source = MakePattern(37, 21, c.bits == 32);
    if (c.bits == 16)  // one-bit alpha: a transparent column
        for (int y = 0; y < source.height; ++y) source.Row(y)[3] = (source.Row(y)[3] & 0xffffff) | 0x7f000000u;
    // This follows the alpha change above, so at 16 bits pixel 3 of row 5 is opaque again; the
    // check on row 0 at the end is not affected.
    for (int x = 0; x < 20; ++x) source.Row(5)[x] = 0xff102030u;  // a run for the RLE packets
    image_files::TgaOptions options;
    options.bitsPerPixel = c.bits;
    options.runLength = c.runLength;
    options.topToBottom = c.topToBottom;
    options.rightToLeft = c.rightToLeft;
    std::vector<uint8_t> file = image_files::MakeTga(source, options);

    Image decoded;
    ASSERT_TRUE(d3dx::DecodeImage(file.data(), file.size(), &decoded));
    ASSERT_EQ(decoded.width, 37);
    ASSERT_EQ(decoded.height, 21);
    EXPECT_EQ(decoded.sourceFormat, c.expectedFormat);
    // One bit of alpha only tells the upper half from the lower, so both images are brought to 0
    // or 255 by their top bit. The source's 0x7f becomes 0 and its 0xff stays 255, and an alpha
    // mismatch then shows up as 255, far above the tolerance.
    if (c.bits == 16)
        for (Image* image : {&source, &decoded})
            for (uint32_t& p : image->pixels) p = (p & 0xffffff) | ((p >> 31) ? 0xff000000u : 0);
    // A 24-bit file stores no alpha and the reader has to supply 255, so the source is made opaque
    // before comparing.
    if (c.bits == 24)
        for (uint32_t& p : source.pixels) p |= 0xff000000u;
    EXPECT_LE(MaxDifference(source, decoded, true), c.tolerance);
    // Checks the column made transparent above on its own: 0x7f has its top bit clear and must
    // come back as 0 from a 16-bit file.
    EXPECT_EQ(decoded.Row(0)[3] >> 24, c.bits == 16 ? 0u : source.Row(0)[3] >> 24);
}

// Each depth appears once raw and once run-length coded, with the origin flags varied between the
// rows.
INSTANTIATE_TEST_SUITE_P(
    EveryDepthCompressionAndOrigin, TgaVariants,
    ::testing::Values(TgaCase{32, false, false, false, D3DFMT_A8R8G8B8, 0},
                      TgaCase{32, true, true, false, D3DFMT_A8R8G8B8, 0},
                      TgaCase{24, false, true, true, D3DFMT_X8R8G8B8, 0},
                      TgaCase{24, true, false, false, D3DFMT_X8R8G8B8, 0},
                      TgaCase{16, false, false, false, D3DFMT_A1R5G5B5, 7},
                      TgaCase{16, true, true, true, D3DFMT_A1R5G5B5, 7}));

// With no alpha bits declared, the spare sixteenth bit means nothing. It is clear for every pixel
// here, and a reader that took it for alpha would return a fully transparent picture.
TEST(TgaReader, SixteenBitWithoutAlphaBitsIsOpaque) {
    Image source = MakePattern(8, 8, false);
    for (uint32_t& p : source.pixels) p &= 0x00ffffff;  // alpha bit clear in the file
    image_files::TgaOptions options;
    options.bitsPerPixel = 16;
    options.alphaBits = false;
    std::vector<uint8_t> file = image_files::MakeTga(source, options);
    Image decoded;
    ASSERT_TRUE(d3dx::ReadTga(file.data(), file.size(), &decoded));
    EXPECT_EQ(decoded.sourceFormat, D3DFMT_X1R5G5B5);
    EXPECT_EQ(decoded.pixels[0] >> 24, 255u);
}

// Each case damages one header field or packet of an otherwise valid file, so the refusal can only
// come from that change. Offsets follow the 18-byte TGA header: byte 2 is the image type, 12 and
// 13 the width, 16 the bits per pixel.
TEST(TgaReader, RefusesCorruptFiles) {
    Image source = MakePattern(16, 16, true);
    image_files::TgaOptions options;
    options.runLength = true;
    std::vector<uint8_t> good = image_files::MakeTga(source, options);
    Image decoded;

    std::vector<uint8_t> paletted = good;
    paletted[2] = 1;  // colour-mapped images are not read
    EXPECT_FALSE(d3dx::ReadTga(paletted.data(), paletted.size(), &decoded));
    std::vector<uint8_t> oddDepth = good;
    oddDepth[16] = 8;
    EXPECT_FALSE(d3dx::ReadTga(oddDepth.data(), oddDepth.size(), &decoded));
    std::vector<uint8_t> zeroWidth = good;
    // The width is a 16-bit little-endian field, so both bytes must be cleared.
    zeroWidth[12] = zeroWidth[13] = 0;
    EXPECT_FALSE(d3dx::ReadTga(zeroWidth.data(), zeroWidth.size(), &decoded));
    // A run packet that would spill past the last pixel.
    std::vector<uint8_t> spill = image_files::MakeTga(MakePattern(1, 1, true), options);
    // Byte 18 is the first packet after the header. The top bit marks a run and the low seven bits
    // hold its length minus one, so 0x81 asks for 2 pixels in a picture of 1.
    spill[18] = 0x81;
    EXPECT_FALSE(d3dx::ReadTga(spill.data(), spill.size(), &decoded));
    // Every truncation fails without reading past the end (the sanitizers watch).
    for (size_t length = 0; length < good.size(); length += 7)
        EXPECT_FALSE(d3dx::ReadTga(good.data(), length, &decoded)) << length;
    // The same image was passed to all the failing calls, so none of them may have left pixels
    // behind for the last one to keep.
    EXPECT_TRUE(decoded.pixels.empty());
}

// A row of 13 pixels takes 39 bytes and is padded to 40, so a reader that ignores the padding
// shears the picture from the second row on.
TEST(BmpReader, TwentyFourBitBottomUp) {
    Image source = MakePattern(13, 7, false);
    std::vector<uint8_t> file = image_files::MakeBmp24(source);
    Image decoded;
    ASSERT_TRUE(d3dx::DecodeImage(file.data(), file.size(), &decoded));
    EXPECT_EQ(decoded.sourceFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(MaxDifference(source, decoded, true), 0);
    for (size_t length = 0; length < file.size(); length += 5)
        EXPECT_FALSE(d3dx::ReadBmp(file.data(), length, &decoded)) << length;
}

// A hand-made 4-bit paletted, top-down 3 x 2 BMP and a 16-bit 565 bit-field one.
TEST(BmpReader, PalettedTopDownAndBitFields) {
    // Palette entries are stored blue, green, red, reserved, and the high four bits of a byte are
    // the left pixel. Byte 0x01 is therefore index 0 then 1, red then blue. Three pixels need 12
    // bits, so each row has two data bytes and two of padding. Pixel data begins at 14 + 40 + 8 =
    // 62, after the two palette entries.
    std::vector<uint8_t> paletted = {
        'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 14 + 40 + 8, 0, 0, 0,
        40, 0, 0, 0, 3, 0, 0, 0, 0xfe, 0xff, 0xff, 0xff, 1, 0, 4, 0,  // height -2: top-down
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
        0x00, 0x00, 0xff, 0, 0xff, 0x00, 0x00, 0,  // palette: red, blue
        0x01, 0x00, 0, 0,                          // row 0: blue, red, red
        0x10, 0x10, 0, 0};                         // row 1: blue, red, blue
    Image decoded;
    ASSERT_TRUE(d3dx::ReadBmp(paletted.data(), paletted.size(), &decoded));
    ASSERT_EQ(decoded.width, 3);
    ASSERT_EQ(decoded.height, 2);
    // Expected pixels are opaque although the fourth byte of each palette entry is 0.
    const uint32_t red = 0xffff0000u, blue = 0xff0000ffu;
    EXPECT_EQ(decoded.Row(0)[0], red);
    EXPECT_EQ(decoded.Row(0)[1], blue);
    EXPECT_EQ(decoded.Row(0)[2], red);
    EXPECT_EQ(decoded.Row(1)[0], blue);
    EXPECT_EQ(decoded.Row(1)[2], blue);

    // Compression 3 means that three channel masks follow the 40-byte header: 0xf800, 0x07e0 and
    // 0x001f. Two 16-bit pixels fill four bytes, so the row needs no padding.
    std::vector<uint8_t> bitFields = {
        'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 14 + 40 + 12, 0, 0, 0,
        40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 16, 0, 3, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0x00, 0xf8, 0, 0, 0xe0, 0x07, 0, 0, 0x1f, 0x00, 0, 0,  // 565 masks
        0x00, 0xf8, 0xe0, 0x07};                               // pure red, pure green
    ASSERT_TRUE(d3dx::ReadBmp(bitFields.data(), bitFields.size(), &decoded));
    EXPECT_EQ(decoded.sourceFormat, D3DFMT_R5G6B5);
    // Full five-bit and six-bit channels must widen to 255; a plain shift would give 0xf8 for red
    // and 0xfc for green.
    EXPECT_EQ(decoded.Row(0)[0], 0xffff0000u);
    EXPECT_EQ(decoded.Row(0)[1], 0xff00ff00u);
    // Byte 30 is the low byte of the compression field, 14 + 16 bytes into the file.
    bitFields[30] = 1;  // run-length compression is refused
    EXPECT_FALSE(d3dx::ReadBmp(bitFields.data(), bitFields.size(), &decoded));
}

TEST(JpegReader, DecodesCloseToTheSourceAndFailsCleanlyWhenTruncated) {
    Image source = MakePattern(64, 48, false);
    std::vector<uint8_t> file = image_files::MakeJpeg(source, 95);
    Image decoded;
    ASSERT_TRUE(d3dx::DecodeImage(file.data(), file.size(), &decoded));
    EXPECT_EQ(decoded.width, 64);
    EXPECT_EQ(decoded.height, 48);
    EXPECT_EQ(decoded.sourceFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(decoded.fileFormat, d3dx::ImageFileFormat::Jpeg);
    // JPEG is lossy even at quality 95, so a difference of up to 24 in a channel is accepted.
    EXPECT_LE(MaxDifference(source, decoded, true), 24);

    // The lengths run from the two-byte start marker alone to a file that lacks just its last
    // eight bytes, so a missing tail counts as failure too, not as a partly grey picture.
    for (size_t length : {size_t(2), size_t(20), file.size() / 3, file.size() / 2, file.size() - 8})
        EXPECT_FALSE(d3dx::ReadJpeg(file.data(), length, &decoded)) << length;
    // decoded held the good picture before these calls, so a failing read has to clear its output.
    EXPECT_TRUE(decoded.pixels.empty());
    std::vector<uint8_t> scrambled = file;
    // In JPEG data 0xff introduces a marker, so forty of them break the coded data in the middle
    // while the file keeps its full length.
    for (size_t i = file.size() / 2; i < file.size() / 2 + 40; ++i) scrambled[i] = 0xff;
    EXPECT_FALSE(d3dx::ReadJpeg(scrambled.data(), scrambled.size(), &decoded));
}

TEST(PngReader, RgbAndRgbaAndTruncation) {
    Image source = MakePattern(19, 11, true);
    for (bool alpha : {false, true}) {
        std::vector<uint8_t> file = image_files::MakePng(source, alpha);
        Image decoded;
        ASSERT_TRUE(d3dx::DecodeImage(file.data(), file.size(), &decoded));
        EXPECT_EQ(decoded.sourceFormat, alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8);
        // PNG is lossless, so the only change allowed is the alpha that a file without an alpha
        // channel cannot carry; it must be read as 255.
        Image expected = source;
        if (!alpha)
            for (uint32_t& p : expected.pixels) p |= 0xff000000u;
        EXPECT_EQ(MaxDifference(expected, decoded, true), 0);
        for (size_t length = 0; length < file.size(); length += 9)
            EXPECT_FALSE(d3dx::ReadPng(file.data(), length, &decoded)) << length;
    }
}

TEST(DecodeImage, RefusesEmptyAndUnknownBytes) {
    Image decoded;
    // An empty input comes as a null pointer with length 0 and must be refused without being read.
    EXPECT_FALSE(d3dx::DecodeImage(nullptr, 0, &decoded));
    // TGA has no signature at its start, so text longer than its 18-byte header has to be turned
    // down by the header fields: byte 2, the image type, is 'i' (105) here.
    const uint8_t text[] = "this is no picture at all, not even a TGA";
    EXPECT_FALSE(d3dx::DecodeImage(text, sizeof text, &decoded));
}

}  // namespace
