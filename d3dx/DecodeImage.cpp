/*
 * Clears the image, then hands the bytes to one reader chosen by their leading signature.
 */
#include "d3dx/Image.h"

namespace d3dx {

bool DecodeImage(const void* data, size_t size, Image* image) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    *image = Image();
    if (!data || size < 2) return false;
    if (bytes[0] == 0xff && bytes[1] == 0xd8) return ReadJpeg(data, size, image);
    if (size >= 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G')
        return ReadPng(data, size, image);
    if (bytes[0] == 'B' && bytes[1] == 'M') return ReadBmp(data, size, image);
    // Unknown data ends up here too, so ReadTga has to do the rejecting.
    return ReadTga(data, size, image);
}

}  // namespace d3dx
