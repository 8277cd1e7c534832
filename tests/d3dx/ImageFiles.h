#pragma once
// Image files made in memory for the tests and the benchmark: TGA and BMP written
// byte by byte, JPEG and PNG through their libraries.

#include <cstdint>
#include <vector>

#include "d3dx/Image.h"

namespace image_files {

struct TgaOptions {
    int bitsPerPixel = 32;  // 16, 24 or 32
    bool runLength = false;
    bool topToBottom = false;
    bool rightToLeft = false;
    bool alphaBits = true;  // descriptor's alpha-bit count non-zero
};

std::vector<uint8_t> MakeTga(const d3dx::Image& image, const TgaOptions& options);
// 24-bit bottom-up BMP.
std::vector<uint8_t> MakeBmp24(const d3dx::Image& image);
std::vector<uint8_t> MakeJpeg(const d3dx::Image& image, int quality);
std::vector<uint8_t> MakePng(const d3dx::Image& image, bool withAlpha);

// A smooth test picture with a gradient, some detail and, when asked, varying alpha.
d3dx::Image MakePattern(int width, int height, bool varyAlpha);

}  // namespace image_files
