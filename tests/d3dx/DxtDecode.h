/*
 * Turns one compressed 4x4 block back into 16 ARGB pixels. DecodeDxtBlock picks the layout from
 * the format: DXT1 is a lone 8-byte colour block, while the other formats put 8 bytes of alpha
 * ahead of it, and that alpha then replaces the colour decoder's. Nothing is kept between calls
 * and no length is checked, so the caller must supply 8 or 16 readable bytes.
 */
#pragma once
// A reference DXT decoder, to check the encoder's blocks against their source pixels.

#include <cstdint>

#include "d3dx/D3dBase.h"

namespace dxt_check {

inline uint32_t Expand565(uint16_t c) {
    uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    // Repeating the top bits in the low ones stretches each channel to the full range: 31 gives
    // 248 | 7 = 255, and 0 stays 0.
    return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

inline uint32_t Blend(uint32_t c0, uint32_t c1, int w0, int w1) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t v = (((c0 >> shift) & 255) * w0 + ((c1 >> shift) & 255) * w1) / (w0 + w1);
        out |= v << shift;
    }
    return out;
}

// Colour block: two 565 end points and 2-bit indices; fourColour as in DXT2-5.
inline void DecodeColourBlock(const uint8_t* block, bool fourColour, uint32_t pixels[16]) {
    uint16_t c0 = static_cast<uint16_t>(block[0] | (block[1] << 8));
    uint16_t c1 = static_cast<uint16_t>(block[2] | (block[3] << 8));
    uint32_t palette[4] = {Expand565(c0) | 0xff000000u, Expand565(c1) | 0xff000000u, 0, 0};
    // DXT1 signals its mode by the order of the end points: equal or ascending values select three
    // colours plus transparent black.
    if (fourColour || c0 > c1) {
        palette[2] = Blend(palette[0], palette[1], 2, 1) | 0xff000000u;
        palette[3] = Blend(palette[0], palette[1], 1, 2) | 0xff000000u;
    } else {
        palette[2] = Blend(palette[0], palette[1], 1, 1) | 0xff000000u;
        palette[3] = 0;  // transparent black
    }
    uint32_t indices = block[4] | (block[5] << 8) | (block[6] << 16) | (uint32_t(block[7]) << 24);
    for (int i = 0; i < 16; ++i) pixels[i] = palette[(indices >> (i * 2)) & 3];
}

inline void DecodeInterpolatedAlpha(const uint8_t* block, uint32_t alphas[16]) {
    uint32_t a[8] = {block[0], block[1]};
    if (a[0] > a[1]) {
        // With end points 255 and 0, the first step is 6 * 255 / 7 = 218, truncated.
        for (int i = 1; i < 7; ++i) a[i + 1] = ((7 - i) * a[0] + i * a[1]) / 7;
    } else {
        for (int i = 1; i < 5; ++i) a[i + 1] = ((5 - i) * a[0] + i * a[1]) / 5;
        a[6] = 0;
        a[7] = 255;
    }
    uint64_t bits = 0;
    // Sixteen 3-bit indices fill 48 bits, too many for a 32-bit word.
    for (int i = 0; i < 6; ++i) bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) alphas[i] = a[(bits >> (3 * i)) & 7];
}


// One DXT1 to DXT5 block back into 16 ARGB pixels, row-major.
inline void DecodeDxtBlock(D3DFORMAT format, const uint8_t* block, uint32_t pixels[16]) {
    if (format == D3DFMT_DXT1) {
        DecodeColourBlock(block, false, pixels);
        return;
    }
    uint32_t alphas[16];
    if (format == D3DFMT_DXT2 || format == D3DFMT_DXT3) {
        // The low nibble comes first; multiplying by 17 maps 15 to 255.
        for (int i = 0; i < 16; ++i) alphas[i] = ((block[i / 2] >> ((i & 1) * 4)) & 15) * 17;
    } else {
        DecodeInterpolatedAlpha(block, alphas);
    }
    DecodeColourBlock(block + 8, true, pixels);
    for (int i = 0; i < 16; ++i) pixels[i] = (pixels[i] & 0xffffffu) | (alphas[i] << 24);
}


}  // namespace dxt_check
