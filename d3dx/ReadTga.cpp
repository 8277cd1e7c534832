// TGA: true-colour images of 16, 24 or 32 bits, uncompressed (type 2) or run-length
// encoded (type 10), with either vertical and horizontal origin.

#include "base/ByteCursor.h"
#include "d3dx/Image.h"

namespace d3dx {
namespace {

constexpr uint8_t kTgaUncompressedTrueColour = 2;
constexpr uint8_t kTgaRunLengthTrueColour = 10;
constexpr uint8_t kTgaDescriptorRightToLeft = 0x10;
constexpr uint8_t kTgaDescriptorTopToBottom = 0x20;

// Reads one pixel and moves the cursor by its size, 2, 3 or 4 bytes. Running out of data is not
// reported here; ReadTgaPixels checks the cursor's failed flag.
uint32_t ReadTgaPixel(ByteCursor& cursor, int bitsPerPixel, bool hasAlpha) {
    if (bitsPerPixel == 16) {
        uint32_t v = cursor.ReadLittleEndian16();
        uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        // The top bit counts as alpha only if the caller says there is alpha; otherwise the pixel
        // is opaque.
        uint32_t a = (!hasAlpha || (v & 0x8000)) ? 255 : 0;
        // Repeating the top bits at the bottom stretches 5 bits to the full range: 31 becomes 248
        // | 7 = 255 and 16 becomes 128 | 4 = 132.
        return (a << 24) | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
    }
    uint32_t b = cursor.ReadU8(), g = cursor.ReadU8(), r = cursor.ReadU8();
    uint32_t a = bitsPerPixel == 32 ? cursor.ReadU8() : 255;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Reads count pixels in file order; RLE packets may run across rows.
bool ReadTgaPixels(ByteCursor& cursor, bool runLength, int bitsPerPixel, bool hasAlpha,
                   std::vector<uint32_t>& out) {
    // The caller sizes the vector to the pixel count beforehand; it is filled, not grown.
    size_t count = out.size();
    size_t done = 0;
    while (done < count && !cursor.failed) {
        // Uncompressed data is handled as packets of one pixel with no header byte.
        size_t packet = 1;
        bool repeat = false;
        if (runLength) {
            uint8_t header = cursor.ReadU8();
            // The low seven bits hold the length less one and the top bit marks a repeat: 0x83
            // repeats one pixel 4 times, 0x02 is followed by 3 separate pixels.
            packet = (header & 0x7f) + 1u;
            repeat = (header & 0x80) != 0;
            if (packet > count - done) return false;  // a packet past the image's end is corrupt
        }
        uint32_t pixel = 0;
        for (size_t i = 0; i < packet; ++i) {
            // A repeat packet stores its pixel once, so only the first pass reads from the file.
            if (i == 0 || !repeat) pixel = ReadTgaPixel(cursor, bitsPerPixel, hasAlpha);
            out[done++] = pixel;
        }
    }
    return !cursor.failed;
}

}  // namespace

bool ReadTga(const void* data, size_t size, Image* image) {
    *image = Image();
    ByteCursor cursor(data, size);
    uint8_t idLength = cursor.ReadU8();
    uint8_t colourMapType = cursor.ReadU8();
    uint8_t imageType = cursor.ReadU8();
    cursor.Skip(2);  // first colour-map entry
    // Length and entry size serve only to skip the map: 256 entries of 15 bits take two bytes
    // each, 512 in all.
    uint16_t colourMapLength = cursor.ReadLittleEndian16();
    uint8_t colourMapEntryBits = cursor.ReadU8();
    cursor.Skip(4);  // x and y origin
    int width = cursor.ReadLittleEndian16();
    int height = cursor.ReadLittleEndian16();
    int bitsPerPixel = cursor.ReadU8();
    uint8_t descriptor = cursor.ReadU8();
    if (cursor.failed || colourMapType > 1) return false;
    if (imageType != kTgaUncompressedTrueColour && imageType != kTgaRunLengthTrueColour) return false;
    if (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) return false;
    // A true-colour image may still carry a colour map, which is not used.
    cursor.Skip(idLength + (colourMapType ? colourMapLength * ((colourMapEntryBits + 7u) / 8u) : 0u));

    Image decoded;
    if (cursor.failed || !decoded.Allocate(width, height)) return false;
    // The low four descriptor bits count the alpha bits. A 32-bit image is taken to have alpha
    // even when that count is 0.
    bool hasAlpha = (descriptor & 0x0f) != 0 || bitsPerPixel == 32;
    // Pixels are first collected in file order, since a packet may cross a row end; the loop below
    // then puts them in their place.
    std::vector<uint32_t> filePixels(decoded.pixels.size());
    if (!ReadTgaPixels(cursor, imageType == kTgaRunLengthTrueColour, bitsPerPixel, hasAlpha, filePixels))
        return false;

    bool topToBottom = (descriptor & kTgaDescriptorTopToBottom) != 0;
    bool rightToLeft = (descriptor & kTgaDescriptorRightToLeft) != 0;
    for (int fileRow = 0; fileRow < height; ++fileRow) {
        // Without the top-to-bottom flag the first row in the file is the bottom of the image.
        uint32_t* row = decoded.Row(topToBottom ? fileRow : height - 1 - fileRow);
        const uint32_t* source = filePixels.data() + static_cast<size_t>(fileRow) * width;
        // With a right-to-left origin each row is mirrored: at width 4, source pixel 0 lands in
        // column 3.
        for (int x = 0; x < width; ++x) row[rightToLeft ? width - 1 - x : x] = source[x];
    }
    if (bitsPerPixel == 16)
        decoded.sourceFormat = hasAlpha ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
    else
        decoded.sourceFormat = hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    decoded.fileFormat = ImageFileFormat::Tga;
    *image = std::move(decoded);
    return true;
}

}  // namespace d3dx
