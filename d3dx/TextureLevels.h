#pragma once
// Fills every level of a planned texture from an image: the colour key, the resize to
// the top level, each smaller level filtered from the one above, and the conversion
// into the texture's format. The texture's memory is reached through LevelTarget, so
// this builds and is tested without a device.

#include <cstddef>
#include <cstdint>

#include "d3dx/Image.h"
#include "d3dx/TexturePlan.h"

namespace d3dx {

class LevelTarget {
public:
    // Gives the level's memory: rows `pitch` bytes apart.
    virtual HRESULT LockLevel(UINT level, uint8_t** bits, size_t* pitch) = 0;
    virtual void UnlockLevel(UINT level) = 0;

protected:
    ~LevelTarget() = default;
};

// Pixels equal to a non-zero colourKey become transparent black first.
// Returns the first failure of LockLevel unchanged, S_OK otherwise.
HRESULT FillTextureLevels(const Image& image, const TexturePlan& plan, DWORD filter, DWORD mipFilter,
                          D3DCOLOR colourKey, LevelTarget* target);

}  // namespace d3dx
