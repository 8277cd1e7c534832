#pragma once
// Resizing of ARGB images: an area-weighted box filter (each destination pixel is the
// average of the source area it covers), or nearest-pixel sampling. Halving a
// power-of-two image with the box filter is the classic 2x2 mip average.

#include "d3dx/Image.h"

namespace d3dx {

enum class ResampleFilter { Box, Point };

// D3DX_FILTER_NONE and _POINT sample; every other filter (D3DX_DEFAULT included) boxes.
ResampleFilter ResampleFilterFromD3dx(DWORD filter);

// The image at width x height into *result; false when that size cannot be allocated.
bool ResizeImage(const Image& source, int width, int height, ResampleFilter filter, Image* result);

// The next mip level: half the size (a side of 1 stays 1), each pixel the rounded
// average of the 2x2 (or 2x1) pixels it covers. Sides must be even or 1.
bool HalveImage(const Image& source, Image* result);

}  // namespace d3dx
