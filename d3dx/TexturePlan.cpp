/*
 * Settles the size first, then the format, then the mip count, because each step depends on the
 * one before: block rounding needs the chosen format, and the level count needs the final size.
 * The caller's isSupported decides among an ordered list of candidate formats. The plan is written
 * only on success, so a false return leaves it as it was.
 */
#include "d3dx/TexturePlan.h"

#include "d3dx/D3dxTexture.h"
#include "d3dx/PixelFormat.h"

namespace d3dx {
namespace {

constexpr int kMaxReplacements = 7;

// The formats tried for a request, best first: the request itself, then the nearest
// in alpha and depth. Only formats the layer can write appear.
void Replacements(D3DFORMAT format, D3DFORMAT out[kMaxReplacements]) {
    static const D3DFORMAT kOpaque[] = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5,
                                        D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4};
    static const D3DFORMAT kAlpha[] = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5, D3DFMT_X8R8G8B8,
                                       D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};
    static const D3DFORMAT kOpaque16[] = {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4,
                                          D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8};
    static const D3DFORMAT kAlpha16[] = {D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5,
                                         D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8};
    bool sixteen = format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5 ||
                   format == D3DFMT_A4R4G4B4;
    bool alpha = FormatHasAlpha(format);
    const D3DFORMAT* list = sixteen ? (alpha ? kAlpha16 : kOpaque16) : (alpha ? kAlpha : kOpaque);
    int n = 0;
    // A compressed format is in none of the lists, so when writable it takes the first slot and
    // the six others fill the array exactly. A listed format is skipped below to avoid asking
    // about it twice, and the free slots become D3DFMT_UNKNOWN.
    if (IsWritableFormat(format)) out[n++] = format;
    for (int i = 0; i < 6; ++i)
        if (list[i] != format) out[n++] = list[i];
    while (n < kMaxReplacements) out[n++] = D3DFMT_UNKNOWN;
}

bool IsDefault(UINT value) { return value == 0 || value == D3DX_DEFAULT; }

}  // namespace

// Gives 1 for 0, and 512 for 300. The bound at 0x80000000 stops the shift from reaching 0, which
// would loop forever for larger values.
UINT RoundUpToPowerOfTwo(UINT value) {
    UINT result = 1;
    while (result < value && result < 0x80000000u) result <<= 1;
    return result;
}

UINT FullMipCount(UINT width, UINT height) {
    UINT levels = 1;
    // The longer side alone decides: 256 x 64 gives 9 levels, the shorter side staying at 1 once
    // it gets there.
    for (UINT side = width > height ? width : height; side > 1; side >>= 1) ++levels;
    return levels;
}

bool PlanTexture(UINT width, UINT height, UINT levels, D3DFORMAT format, UINT defaultWidth, UINT defaultHeight,
                 D3DFORMAT naturalFormat, const TextureLimits& limits,
                 const std::function<bool(D3DFORMAT)>& isSupported, TexturePlan* plan) {
    if (defaultWidth == 0 || defaultHeight == 0) return false;
    // Only a default size is rounded here. An explicit width of 300 stays 300 unless the device
    // demands powers of two.
    UINT w = IsDefault(width) ? RoundUpToPowerOfTwo(defaultWidth) : width;
    UINT h = IsDefault(height) ? RoundUpToPowerOfTwo(defaultHeight) : height;
    if (limits.powerOfTwoOnly) {
        w = RoundUpToPowerOfTwo(w);
        h = RoundUpToPowerOfTwo(h);
    }
    // The larger side wins, so 512 x 256 becomes 512 x 512 before the maximum sizes are applied.
    if (limits.squareOnly) w = h = (w > h ? w : h);
    if (w > limits.maxWidth) w = limits.maxWidth;
    if (h > limits.maxHeight) h = limits.maxHeight;
    if (w == 0 || h == 0) return false;

    D3DFORMAT wanted = format == D3DFMT_UNKNOWN ? naturalFormat : format;
    // Tested after naturalFormat is taken, so a 24-bit image format is replaced as well as a
    // 24-bit request.
    if (wanted == D3DFMT_R8G8B8 || wanted == D3DFMT_UNKNOWN) wanted = D3DFMT_X8R8G8B8;
    D3DFORMAT candidates[kMaxReplacements];
    Replacements(wanted, candidates);
    D3DFORMAT chosen = D3DFMT_UNKNOWN;
    for (D3DFORMAT candidate : candidates)
        if (candidate != D3DFMT_UNKNOWN && isSupported(candidate)) {
            chosen = candidate;
            break;
        }
    if (chosen == D3DFMT_UNKNOWN) return false;
    // Compressed levels are whole 4x4 blocks.
    if (IsCompressedFormat(chosen)) {
        w = (w + 3) & ~3u;
        h = (h + 3) & ~3u;
    }
    UINT full = limits.mipmaps ? FullMipCount(w, h) : 1;
    plan->width = w;
    plan->height = h;
    // A 512 x 256 texture has 10 levels: a request for 12 is cut to 10, and one for 3 is kept.
    plan->levels = IsDefault(levels) || levels > full ? full : levels;
    plan->format = chosen;
    return true;
}

}  // namespace d3dx
