#pragma once
// A decoded picture: 32-bit ARGB pixels (0xAARRGGBB), rows top to bottom.

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "d3dx/D3dBase.h"

namespace d3dx {

// Largest side and pixel count any reader accepts: bounds what a header can make us allocate.
constexpr int kMaxImageSide = 8192;
constexpr size_t kMaxImagePixels = size_t(4096) * 4096;

enum class ImageFileFormat { Bmp, Jpeg, Tga, Png };

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // width * height
    // The format the file's pixels are in, as a texture format (what D3DFMT_UNKNOWN picks).
    D3DFORMAT sourceFormat = D3DFMT_UNKNOWN;
    ImageFileFormat fileFormat = ImageFileFormat::Bmp;

    // Sizes the pixel array; false for sides outside 1..kMaxImageSide, more than
    // kMaxImagePixels, or no memory.
    bool Allocate(int w, int h) {
        if (w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide) return false;
        size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
        if (count > kMaxImagePixels) return false;
        try {
            pixels.assign(count, 0);
        } catch (const std::bad_alloc&) {
            pixels.clear();
            return false;
        }
        width = w;
        height = h;
        return true;
    }
    uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
    const uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width); }
};

// Each reader fills image from a whole file in memory; false for bytes it cannot read
// (bad header, unsupported variant, truncated data), with image left empty.
bool ReadTga(const void* data, size_t size, Image* image);
bool ReadBmp(const void* data, size_t size, Image* image);
bool ReadJpeg(const void* data, size_t size, Image* image);
bool ReadPng(const void* data, size_t size, Image* image);

// Picks the reader from the file's signature (TGA, which has none, last).
bool DecodeImage(const void* data, size_t size, Image* image);

}  // namespace d3dx
