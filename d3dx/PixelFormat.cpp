/*
 * Converts 32-bit ARGB pixels into the bytes of a texture level, either as packed 16 or 32-bit
 * pixels or as 4x4 DXT blocks. WritePixels drives the work: for DXT it gathers each block as RGBA
 * bytes and compresses it, otherwise it packs one row at a time. The size functions round up to
 * whole blocks just as the writing loops do, so a destination sized by them fits what is written.
 * STB_DXT_IMPLEMENTATION makes the include below emit the library's function bodies here.
 */
#include "d3dx/PixelFormat.h"

#include <cstring>

#define STB_DXT_IMPLEMENTATION
#include <stb_dxt.h>

namespace d3dx {
namespace {

// Scales 0..255 to 0..2^bits-1, rounding to nearest because 127 is half the divisor. With 5 bits,
// 128 gives (128 * 31 + 127) / 255 = 16, and 255 gives exactly 31.
uint32_t Quantise(uint32_t value, int bits) {
    uint32_t maximum = (1u << bits) - 1;
    return (value * maximum + 127) / 255;
}

uint16_t PackSixteen(uint32_t argb, D3DFORMAT format) {
    uint32_t a = argb >> 24, r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
    switch (format) {
    case D3DFMT_R5G6B5:
        return static_cast<uint16_t>((Quantise(r, 5) << 11) | (Quantise(g, 6) << 5) | Quantise(b, 5));
    case D3DFMT_X1R5G5B5:
        // The unused top bit is set, so the pixel is also opaque if read as A1R5G5B5.
        return static_cast<uint16_t>(0x8000 | (Quantise(r, 5) << 10) | (Quantise(g, 5) << 5) | Quantise(b, 5));
    case D3DFMT_A1R5G5B5:
        // One bit of alpha is a threshold: 127 becomes transparent and 128 opaque.
        return static_cast<uint16_t>((a >= 128 ? 0x8000 : 0) | (Quantise(r, 5) << 10) | (Quantise(g, 5) << 5) |
                                     Quantise(b, 5));
    default:  // A4R4G4B4
        return static_cast<uint16_t>((Quantise(a, 4) << 12) | (Quantise(r, 4) << 8) | (Quantise(g, 4) << 4) |
                                     Quantise(b, 4));
    }
}

bool IsPremultiplied(D3DFORMAT format) { return format == D3DFMT_DXT2 || format == D3DFMT_DXT4; }

// DXT1 has only the 8-byte colour block; the others put 8 bytes of alpha before it.
size_t BlockBytes(D3DFORMAT format) { return format == D3DFMT_DXT1 ? 8 : 16; }

// The 4x4 block at (bx, by) as RGBA bytes, as stb_dxt takes them.
void GatherBlock(const Image& image, int bx, int by, bool premultiply, uint8_t rgba[64]) {
    for (int y = 0; y < 4; ++y) {
        // Rows and columns past the edge are clamped to the last one. In an image 5 wide, the
        // block at bx = 4 reads column 4 four times.
        const uint32_t* row = image.Row(by + y < image.height ? by + y : image.height - 1);
        for (int x = 0; x < 4; ++x) {
            uint32_t p = row[bx + x < image.width ? bx + x : image.width - 1];
            uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if (premultiply) {
                r = (r * a + 127) / 255;
                g = (g * a + 127) / 255;
                b = (b * a + 127) / 255;
            }
            uint8_t* out = rgba + (y * 4 + x) * 4;
            out[0] = static_cast<uint8_t>(r);
            out[1] = static_cast<uint8_t>(g);
            out[2] = static_cast<uint8_t>(b);
            out[3] = static_cast<uint8_t>(a);
        }
    }
}

// DXT2/3: sixteen explicit 4-bit alphas, then a colour block.
void CompressExplicitAlphaBlock(uint8_t* out, const uint8_t rgba[64]) {
    for (int i = 0; i < 8; ++i) {
        // The even pixel takes the low nibble and the odd one the high nibble, so alphas 255 and 0
        // make the byte 0x0F. The + 3 picks alpha out of each RGBA group.
        uint32_t low = Quantise(rgba[(i * 2) * 4 + 3], 4);
        uint32_t high = Quantise(rgba[(i * 2 + 1) * 4 + 3], 4);
        out[i] = static_cast<uint8_t>(low | (high << 4));
    }
    // The 0 asks for a colour block without alpha, since the alpha half is already written.
    stb_compress_dxt_block(out + 8, rgba, 0, STB_DXT_HIGHQUAL);
}

void CompressBlock(D3DFORMAT format, uint8_t* out, const uint8_t rgba[64]) {
    if (format == D3DFMT_DXT1)
        stb_compress_dxt_block(out, rgba, 0, STB_DXT_HIGHQUAL);
    else if (format == D3DFMT_DXT2 || format == D3DFMT_DXT3)
        CompressExplicitAlphaBlock(out, rgba);
    else
        stb_compress_dxt_block(out, rgba, 1, STB_DXT_HIGHQUAL);
}

}  // namespace

bool IsCompressedFormat(D3DFORMAT format) {
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT2 || format == D3DFMT_DXT3 || format == D3DFMT_DXT4 ||
           format == D3DFMT_DXT5;
}

// Ask this before WritePixels, which does not check: an uncompressed format outside this list
// would be packed as A4R4G4B4.
bool IsWritableFormat(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_X8R8G8B8: case D3DFMT_A8R8G8B8: case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5: case D3DFMT_A1R5G5B5: case D3DFMT_A4R4G4B4:
        return true;
    default:
        return IsCompressedFormat(format);
    }
}

bool FormatHasAlpha(D3DFORMAT format) {
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_A1R5G5B5 || format == D3DFMT_A4R4G4B4 ||
           (IsCompressedFormat(format) && format != D3DFMT_DXT1);
}

size_t FormatRowBytes(D3DFORMAT format, int width) {
    // A partial block counts as a whole one: 5 pixels of DXT1 need (5 + 3) / 4 = 2 blocks, or 16
    // bytes.
    if (IsCompressedFormat(format)) return static_cast<size_t>((width + 3) / 4) * BlockBytes(format);
    bool thirtyTwo = format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8;
    return static_cast<size_t>(width) * (thirtyTwo ? 4 : 2);
}

int FormatRowCount(D3DFORMAT format, int height) {
    return IsCompressedFormat(format) ? (height + 3) / 4 : height;
}

void WritePixels(const Image& image, D3DFORMAT format, uint8_t* destination, size_t pitch) {
    if (IsCompressedFormat(format)) {
        uint8_t rgba[64];
        for (int by = 0; by < image.height; by += 4) {
            // For DXT the pitch separates rows of blocks, not rows of pixels, hence by / 4.
            uint8_t* out = destination + static_cast<size_t>(by / 4) * pitch;
            for (int bx = 0; bx < image.width; bx += 4, out += BlockBytes(format)) {
                GatherBlock(image, bx, by, IsPremultiplied(format), rgba);
                CompressBlock(format, out, rgba);
            }
        }
        return;
    }
    for (int y = 0; y < image.height; ++y) {
        const uint32_t* row = image.Row(y);
        uint8_t* out = destination + static_cast<size_t>(y) * pitch;
        if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) {
            // The X8 byte is written as 255 whatever alpha the source has; A8R8G8B8 keeps its own.
            uint32_t force = format == D3DFMT_X8R8G8B8 ? 0xff000000u : 0;
            for (int x = 0; x < image.width; ++x) {
                uint32_t p = row[x] | force;
                // Copying bytes avoids any alignment demand on destination or pitch.
                memcpy(out + x * 4, &p, 4);  // little-endian: B, G, R, A in memory
            }
            continue;
        }
        for (int x = 0; x < image.width; ++x) {
            uint16_t p = PackSixteen(row[x], format);
            memcpy(out + x * 2, &p, 2);
        }
    }
}

}  // namespace d3dx
