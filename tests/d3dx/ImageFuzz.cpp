// libFuzzer target: any bytes as an image file, then through the texture path
// (resize to powers of two, box mips, DXT5) for the images that decode.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "d3dx/D3dxTexture.h"
#include "d3dx/Image.h"
#include "d3dx/PixelFormat.h"
#include "d3dx/TextureLevels.h"
#include "d3dx/TexturePlan.h"

namespace {

class ScratchLevels : public d3dx::LevelTarget {
public:
    explicit ScratchLevels(const d3dx::TexturePlan& plan) : plan_(plan) {}
    HRESULT LockLevel(UINT level, uint8_t** bits, size_t* pitch) override {
        int w = plan_.width >> level, h = plan_.height >> level;
        *pitch = d3dx::FormatRowBytes(plan_.format, w > 0 ? w : 1);
        memory_.assign(*pitch * d3dx::FormatRowCount(plan_.format, h > 0 ? h : 1), 0);
        *bits = memory_.data();
        return S_OK;
    }
    void UnlockLevel(UINT) override {}

private:
    d3dx::TexturePlan plan_;
    std::vector<uint8_t> memory_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    d3dx::Image image;
    if (!d3dx::DecodeImage(data, size, &image)) {
        if (!image.pixels.empty()) std::abort();
        return 0;
    }
    if (image.pixels.size() != size_t(image.width) * size_t(image.height)) std::abort();
    // Keep runs quick: the texture path only for small pictures.
    if (image.pixels.size() > 256 * 256) return 0;
    d3dx::TextureLimits limits;
    d3dx::TexturePlan plan;
    if (!d3dx::PlanTexture(0, 0, 0, D3DFMT_DXT5, image.width, image.height, image.sourceFormat, limits,
                           [](D3DFORMAT) { return true; }, &plan))
        std::abort();
    ScratchLevels levels(plan);
    if (d3dx::FillTextureLevels(image, plan, D3DX_DEFAULT, D3DX_DEFAULT, 0, &levels) != S_OK) std::abort();
    return 0;
}
