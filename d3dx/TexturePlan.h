#pragma once
// How a texture request becomes a texture the device can make, as D3DX settles it:
// default sizes, powers of two, square-only and maximum sizes, the mip count, and a
// supported format in place of an unsupported or unknown one.

#include <functional>

#include "d3dx/D3dBase.h"

namespace d3dx {

// Side used by D3DXCreateTexture when it is given 0 or D3DX_DEFAULT.
constexpr UINT kDefaultEmptyTextureSide = 256;

struct TextureLimits {
    UINT maxWidth = 4096;
    UINT maxHeight = 4096;
    bool powerOfTwoOnly = false;
    bool squareOnly = false;
    bool mipmaps = true;
};

struct TexturePlan {
    UINT width = 0;
    UINT height = 0;
    UINT levels = 0;
    D3DFORMAT format = D3DFMT_UNKNOWN;
};

// Sizes and levels: 0 or D3DX_DEFAULT sizes take defaultWidth x defaultHeight (the
// image's size) rounded up to powers of two; levels 0 or D3DX_DEFAULT give a full chain.
// Format: D3DFMT_UNKNOWN takes naturalFormat; the first of the format's replacements
// that isSupported accepts wins. False when none is supported or an argument is bad.
bool PlanTexture(UINT width, UINT height, UINT levels, D3DFORMAT format, UINT defaultWidth, UINT defaultHeight,
                 D3DFORMAT naturalFormat, const TextureLimits& limits,
                 const std::function<bool(D3DFORMAT)>& isSupported, TexturePlan* plan);

UINT RoundUpToPowerOfTwo(UINT value);
// Levels from width x height down to 1 x 1.
UINT FullMipCount(UINT width, UINT height);

}  // namespace d3dx
