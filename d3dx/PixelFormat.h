#pragma once
// The texture formats the layer writes, their memory layout, and conversion of ARGB
// pixels into them (DXT through stb_dxt).

#include <cstddef>
#include <cstdint>

#include "d3dx/D3dBase.h"
#include "d3dx/Image.h"

namespace d3dx {

// X8R8G8B8, A8R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5, A4R4G4B4, DXT1 to DXT5.
bool IsWritableFormat(D3DFORMAT format);
bool IsCompressedFormat(D3DFORMAT format);
bool FormatHasAlpha(D3DFORMAT format);

// Bytes of one row of pixels (of one row of 4x4 blocks for DXT) and the number of
// such rows for a level of the given size.
size_t FormatRowBytes(D3DFORMAT format, int width);
int FormatRowCount(D3DFORMAT format, int height);

// Writes image into destination rows pitch bytes apart, FormatRowCount rows of
// FormatRowBytes each. Blocks at a ragged edge repeat the edge pixels.
void WritePixels(const Image& image, D3DFORMAT format, uint8_t* destination, size_t pitch);

}  // namespace d3dx
