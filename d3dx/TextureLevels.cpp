/*
 * Makes the top level at the planned size, then derives each smaller level from the one before it
 * in the same Image, so a level must be written to the target before the next replaces it. A
 * non-zero colour key is applied to a copy, which leaves the caller's image unchanged. A failure
 * ends the work at once, and levels already written stay in the target.
 */
#include "d3dx/TextureLevels.h"

#include "d3dx/ImageResample.h"
#include "d3dx/PixelFormat.h"

namespace d3dx {
namespace {

HRESULT WriteLevel(const Image& level, UINT index, D3DFORMAT format, LevelTarget* target) {
    uint8_t* bits = nullptr;
    size_t pitch = 0;
    HRESULT result = target->LockLevel(index, &bits, &pitch);
    // A failed lock returns before UnlockLevel, so unlocks pair only with successful locks.
    if (FAILED(result)) return result;
    WritePixels(level, format, bits, pitch);
    target->UnlockLevel(index);
    return S_OK;
}

}  // namespace

HRESULT FillTextureLevels(const Image& image, const TexturePlan& plan, DWORD filter, DWORD mipFilter,
                          D3DCOLOR colourKey, LevelTarget* target) {
    int width = static_cast<int>(plan.width), height = static_cast<int>(plan.height);
    // The key is applied before any filtering, so its colour never bleeds into neighbours.
    const Image* source = &image;
    Image keyed;
    if (colourKey != 0) {
        if (!ResizeImage(image, image.width, image.height, ResampleFilter::Point, &keyed))  // a copy
            return E_OUTOFMEMORY;
        for (uint32_t& pixel : keyed.pixels)
            if (pixel == colourKey) pixel = 0;
        source = &keyed;
    }
    Image level;
    if (!ResizeImage(*source, width, height, ResampleFilterFromD3dx(filter), &level)) return E_OUTOFMEMORY;
    ResampleFilter mipResample = ResampleFilterFromD3dx(mipFilter);
    for (UINT index = 0; index < plan.levels; ++index) {
        if (index > 0) {
            width = width > 1 ? width / 2 : 1;
            height = height > 1 ? height / 2 : 1;
            // HalveImage serves the Box filter only when each side is even or already 1. A 5 x 4
            // level therefore goes through ResizeImage to 2 x 2.
            bool halves = (level.width == 1 || level.width % 2 == 0) && (level.height == 1 || level.height % 2 == 0);
            bool made = (halves && mipResample == ResampleFilter::Box)
                            ? HalveImage(level, &level)
                            : ResizeImage(level, width, height, mipResample, &level);
            if (!made) return E_OUTOFMEMORY;
        }
        HRESULT result = WriteLevel(level, index, plan.format, target);
        if (FAILED(result)) return result;
    }
    return S_OK;
}

}  // namespace d3dx
