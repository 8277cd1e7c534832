// Format conversion, DXT, texture planning and the filling of mip levels.

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "DxtDecode.h"
#include "ImageFiles.h"
#include "d3dx/D3dxTexture.h"
#include "d3dx/PixelFormat.h"
#include "d3dx/TextureLevels.h"
#include "d3dx/TexturePlan.h"

namespace {

using d3dx::Image;

Image Solid(int w, int h, uint32_t argb) {
    Image image;
    image.Allocate(w, h);
    for (uint32_t& p : image.pixels) p = argb;
    return image;
}

struct PackCase {
    D3DFORMAT format;
    uint32_t argb;
    uint32_t expected;  // the first pixel's bytes as a little-endian number
};

TEST(PixelFormat, UncompressedPacking) {
    // The cases pin down what happens to alpha. X formats set their unused bits, so blue in
    // X1R5G5B5 is 0x801f. One-bit alpha switches between 0x7f and 0x80, and four-bit alpha turns
    // 0x88 into 8.
    const PackCase cases[] = {
        {D3DFMT_A8R8G8B8, 0x80112233u, 0x80112233u}, {D3DFMT_X8R8G8B8, 0x00112233u, 0xff112233u},
        {D3DFMT_R5G6B5, 0xffff0000u, 0xf800u},       {D3DFMT_R5G6B5, 0xff00ff00u, 0x07e0u},
        {D3DFMT_X1R5G5B5, 0x000000ffu, 0x801fu},     {D3DFMT_A1R5G5B5, 0x7fffffffu, 0x7fffu},
        {D3DFMT_A1R5G5B5, 0x80000000u, 0x8000u},     {D3DFMT_A4R4G4B4, 0x88ff0000u, 0x8f00u},
    };
    for (const PackCase& c : cases) {
        Image image = Solid(3, 2, c.argb);
        // The filler value makes stray writes visible. Two rows at a pitch of 16 use at most 28 of
        // the 64 bytes.
        std::vector<uint8_t> memory(64, 0xcd);
        d3dx::WritePixels(image, c.format, memory.data(), 16);
        uint32_t first = 0;
        // Only one pixel's bytes are copied, two for the 16-bit formats, so the upper half of
        // first stays zero and can be compared with a short value.
        std::memcpy(&first, memory.data(), d3dx::FormatRowBytes(c.format, 1));
        EXPECT_EQ(first, c.expected) << c.format;
        // Looks at the byte just after the third pixel of the second row: offset 22 for 16-bit
        // formats and 28 for 32-bit ones.
        EXPECT_EQ(memory[16 + d3dx::FormatRowBytes(c.format, 3)], 0xcd) << "wrote past the row";
    }
}

// Encodes a picture, decodes every block again and compares with the source.
int DxtWorstError(D3DFORMAT format, const Image& source, bool compareAlpha, double* meanError) {
    size_t pitch = d3dx::FormatRowBytes(format, source.width);
    std::vector<uint8_t> blocks(pitch * d3dx::FormatRowCount(format, source.height));
    d3dx::WritePixels(source, format, blocks.data(), pitch);
    // DXT1 packs 4x4 pixels into 8 bytes; the other formats put 8 bytes of alpha in front of that.
    size_t blockBytes = format == D3DFMT_DXT1 ? 8 : 16;
    int worst = 0;
    double total = 0;
    size_t samples = 0;
    for (int by = 0; by < source.height; by += 4)
        for (int bx = 0; bx < source.width; bx += 4) {
            uint32_t pixels[16];
            // The pitch spans a whole row of blocks, hence by / 4. In a DXT1 picture 64 wide the
            // pitch is 128, so the block at pixel (8, 4) starts at 128 + 2 * 8 = 144.
            dxt_check::DecodeDxtBlock(format, blocks.data() + (by / 4) * pitch + (bx / 4) * blockBytes, pixels);
            for (int i = 0; i < 16; ++i) {
                int x = bx + i % 4, y = by + i / 4;
                // A block always decodes to 16 pixels, so with a side that is no multiple of four
                // some of them have no source pixel to compare with.
                if (x >= source.width || y >= source.height) continue;
                uint32_t want = source.Row(y)[x], got = pixels[i];
                // Shifts 0, 8 and 16 are blue, green and red; 24 adds alpha. Each channel is a
                // sample of its own, so the mean is per channel and not per pixel.
                for (int shift = 0; shift < (compareAlpha ? 32 : 24); shift += 8) {
                    int d = std::abs(int((want >> shift) & 255) - int((got >> shift) & 255));
                    worst = d > worst ? d : worst;
                    total += d;
                    ++samples;
                }
            }
        }
    *meanError = total / samples;
    return worst;
}

TEST(PixelFormat, DxtRoundTripStaysWithinTheErrorBound) {
    Image smooth = image_files::MakePattern(64, 36, true);  // 36: a ragged last block row
    struct DxtCase { D3DFORMAT format; bool alpha; int worstBound; };
    // DXT1 has at most one bit of alpha, so only its colours are compared.
    for (const DxtCase& c : {DxtCase{D3DFMT_DXT1, false, 24}, DxtCase{D3DFMT_DXT3, true, 24},
                             DxtCase{D3DFMT_DXT5, true, 24}}) {
        double mean = 0;
        int worst = DxtWorstError(c.format, smooth, c.alpha, &mean);
        EXPECT_LE(worst, c.worstBound) << c.format;
        EXPECT_LT(mean, 4.0) << c.format;
    }
    // Flat colours survive exactly apart from 565 rounding.
    double mean = 0;
    // The bound can be zero because this colour loses nothing: red 255 becomes 31 in five bits and
    // expands to 255 again, and DXT5 keeps its alpha end points in eight bits.
    EXPECT_LE(DxtWorstError(D3DFMT_DXT5, Solid(8, 8, 0x80ff0000u), true, &mean), 0);
}

TEST(PixelFormat, PremultipliedDxtFormatsScaleColourByAlpha) {
    Image half = Solid(4, 4, 0x80ff0000u);
    std::vector<uint8_t> block(16);
    d3dx::WritePixels(half, D3DFMT_DXT4, block.data(), 16);
    uint32_t pixels[16];
    dxt_check::DecodeDxtBlock(D3DFMT_DXT4, block.data(), pixels);
    // Red 255 scaled by alpha 0x80 is 128. Five bits hold that as 16, which expands to 132, so the
    // tolerance of 4 is just enough.
    EXPECT_NEAR(int((pixels[0] >> 16) & 255), 128, 4);
    EXPECT_EQ(pixels[0] >> 24, 0x80u);
}

// Plans with limits and format support that can be left at their permissive defaults. A refused
// plan is recorded as a failure, but the test goes on with whatever the plan holds.
d3dx::TexturePlan Plan(UINT w, UINT h, UINT levels, D3DFORMAT format, UINT imageW, UINT imageH, D3DFORMAT natural,
                       const d3dx::TextureLimits& limits = d3dx::TextureLimits(),
                       std::function<bool(D3DFORMAT)> supported = [](D3DFORMAT) { return true; }) {
    d3dx::TexturePlan plan;
    EXPECT_TRUE(d3dx::PlanTexture(w, h, levels, format, imageW, imageH, natural, limits, supported, &plan));
    return plan;
}

TEST(TexturePlan, SizesLevelsAndFormats) {
    // Size 0: the image's size rounded up to powers of two, with a full chain.
    d3dx::TexturePlan plan = Plan(0, 0, 0, D3DFMT_UNKNOWN, 300, 64, D3DFMT_X8R8G8B8);
    EXPECT_EQ(plan.width, 512u);
    EXPECT_EQ(plan.height, 64u);
    // The longer side sets the count: 512 halves down to 1 in nine steps, which makes ten levels.
    EXPECT_EQ(plan.levels, 10u);
    EXPECT_EQ(plan.format, D3DFMT_X8R8G8B8);
    // D3DX_DEFAULT has to act like 0 for the sizes and the level count, and an explicit format
    // wins over the image's own.
    plan = Plan(D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, D3DFMT_DXT5, 256, 256, D3DFMT_X8R8G8B8);
    EXPECT_EQ(plan.width, 256u);
    EXPECT_EQ(plan.levels, 9u);
    EXPECT_EQ(plan.format, D3DFMT_DXT5);
    // The retry's explicit square is kept; a too-large one is clamped; levels capped.
    plan = Plan(256, 256, 40, D3DFMT_R5G6B5, 1000, 700, D3DFMT_A8R8G8B8);
    EXPECT_EQ(plan.width, 256u);
    EXPECT_EQ(plan.levels, 9u);
    d3dx::TextureLimits small;
    // With both limits at work, the width of 256 is clamped to 128 and the height of 64 is raised
    // to match it.
    small.maxWidth = small.maxHeight = 128;
    small.squareOnly = true;
    plan = Plan(0, 0, 0, D3DFMT_UNKNOWN, 256, 64, D3DFMT_A8R8G8B8, small);
    EXPECT_EQ(plan.width, 128u);
    EXPECT_EQ(plan.height, 128u);
    d3dx::TextureLimits powerOfTwo;
    // Explicit sizes are rounded up as well, 100 to 128 and 30 to 32. Without mipmap support the
    // request for a full chain comes down to one level.
    powerOfTwo.powerOfTwoOnly = true;
    powerOfTwo.mipmaps = false;
    plan = Plan(100, 30, 0, D3DFMT_UNKNOWN, 1, 1, D3DFMT_A8R8G8B8, powerOfTwo);
    EXPECT_EQ(plan.width, 128u);
    EXPECT_EQ(plan.height, 32u);
    EXPECT_EQ(plan.levels, 1u);
    // Compressed levels are whole blocks.
    plan = Plan(6, 2, 1, D3DFMT_DXT1, 1, 1, D3DFMT_X8R8G8B8);
    // The height shows the block rule by itself: 2 is already a power of two, yet it grows to the
    // 4 rows of a block.
    EXPECT_EQ(plan.width, 8u);
    EXPECT_EQ(plan.height, 4u);
}

TEST(TexturePlan, UnsupportedFormatsFallBackByAlphaAndDepth) {
    // This device refuses every DXT format and A1R5G5B5, so the alpha requests below must settle
    // for another format that still has alpha.
    auto noDxtNoA1 = [](D3DFORMAT f) { return !d3dx::IsCompressedFormat(f) && f != D3DFMT_A1R5G5B5; };
    d3dx::TextureLimits limits;
    // The four cases in turn: DXT5 keeps alpha in 32 bits, DXT1 becomes opaque 32-bit, A1R5G5B5
    // stays at 16 bits with alpha, and an unknown format takes the image's own, which is supported
    // here.
    EXPECT_EQ(Plan(0, 0, 0, D3DFMT_DXT5, 4, 4, D3DFMT_X8R8G8B8, limits, noDxtNoA1).format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(Plan(0, 0, 0, D3DFMT_DXT1, 4, 4, D3DFMT_X8R8G8B8, limits, noDxtNoA1).format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(Plan(0, 0, 0, D3DFMT_A1R5G5B5, 4, 4, D3DFMT_X8R8G8B8, limits, noDxtNoA1).format, D3DFMT_A4R4G4B4);
    EXPECT_EQ(Plan(0, 0, 0, D3DFMT_UNKNOWN, 4, 4, D3DFMT_X1R5G5B5, limits, noDxtNoA1).format, D3DFMT_X1R5G5B5);
    d3dx::TexturePlan plan;
    // Planning has two ways to fail: no format is accepted at all, or the image has a zero side
    // even though every format would do.
    EXPECT_FALSE(d3dx::PlanTexture(0, 0, 0, D3DFMT_UNKNOWN, 4, 4, D3DFMT_X8R8G8B8, limits,
                                   [](D3DFORMAT) { return false; }, &plan));
    EXPECT_FALSE(d3dx::PlanTexture(0, 0, 0, D3DFMT_UNKNOWN, 0, 4, D3DFMT_X8R8G8B8, limits,
                                   [](D3DFORMAT) { return true; }, &plan));
}

// Texture memory in plain vectors, one per level, with a failure on demand.
class MemoryLevels : public d3dx::LevelTarget {
public:
    // A failingLevel beyond the chain, such as 99, means that no lock fails; the failure value is
    // then not used.
    MemoryLevels(const d3dx::TexturePlan& plan, UINT failingLevel, HRESULT failure)
        : plan_(plan), failingLevel_(failingLevel), failure_(failure) {}
    HRESULT LockLevel(UINT level, uint8_t** bits, size_t* pitch) override {
        // Returns before anything is stored, so levels and pitches hold successful locks only.
        // Their index equals the level number as long as the filler locks from level 0 upwards.
        if (level == failingLevel_) return failure_;
        int w = std::max<int>(1, plan_.width >> level), h = std::max<int>(1, plan_.height >> level);
        levels.emplace_back(d3dx::FormatRowBytes(plan_.format, w) * d3dx::FormatRowCount(plan_.format, h));
        pitches.push_back(d3dx::FormatRowBytes(plan_.format, w));
        *bits = levels.back().data();
        *pitch = pitches.back();
        return S_OK;
    }
    // Tests compare this count with the number of successful locks to see that each was released.
    void UnlockLevel(UINT) override { ++unlocked; }
    std::vector<std::vector<uint8_t>> levels;
    std::vector<size_t> pitches;
    int unlocked = 0;

private:
    d3dx::TexturePlan plan_;
    UINT failingLevel_;
    HRESULT failure_;
};

// Reads four bytes per pixel, so it suits 32-bit formats only; x and y are not checked against the
// level's size.
uint32_t PixelAt(const std::vector<uint8_t>& level, size_t pitch, int x, int y) {
    uint32_t p;
    std::memcpy(&p, level.data() + y * pitch + x * 4, 4);
    return p;
}

TEST(TextureLevels, FullChainOfBoxAverages) {
    // Left half black, right half white: every level keeps the halves, the 1x1 is grey.
    Image image = Solid(8, 4, 0xff000000u);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) image.Row(y)[x] = 0xffffffffu;
    // The chain is 8x4, 4x2, 2x1 and 1x1, so the height reaches 1 a level before the width does.
    d3dx::TexturePlan plan{8, 4, 4, D3DFMT_A8R8G8B8};
    MemoryLevels memory(plan, 99, S_OK);
    ASSERT_EQ(d3dx::FillTextureLevels(image, plan, D3DX_DEFAULT, D3DX_DEFAULT, 0, &memory), S_OK);
    ASSERT_EQ(memory.levels.size(), 4u);
    EXPECT_EQ(memory.unlocked, 4);
    EXPECT_EQ(PixelAt(memory.levels[1], memory.pitches[1], 0, 0), 0xff000000u);
    EXPECT_EQ(PixelAt(memory.levels[1], memory.pitches[1], 3, 1), 0xffffffffu);
    EXPECT_EQ(PixelAt(memory.levels[2], memory.pitches[2], 1, 0), 0xffffffffu);
    uint32_t last = PixelAt(memory.levels[3], memory.pitches[3], 0, 0);
    // The mean of 0 and 255 is 127.5, so 0x80 also shows that halves round up. Alpha is 255
    // throughout and stays so.
    EXPECT_EQ(last, 0xff808080u);
}

TEST(TextureLevels, OddSidesAverageTheAreaTheyCover) {
    // 6x2 -> 3x1 -> 1x1: the last level averages three pixels of 0, 0 and 255 -> 85.
    Image image = Solid(6, 2, 0xff000000u);
    for (int y = 0; y < 2; ++y) image.Row(y)[4] = image.Row(y)[5] = 0xff0000ffu;
    d3dx::TexturePlan plan{6, 2, 3, D3DFMT_A8R8G8B8};
    MemoryLevels memory(plan, 99, S_OK);
    ASSERT_EQ(d3dx::FillTextureLevels(image, plan, D3DX_DEFAULT, D3DX_DEFAULT, 0, &memory), S_OK);
    ASSERT_EQ(memory.levels.size(), 3u);
    EXPECT_EQ(PixelAt(memory.levels[1], memory.pitches[1], 2, 0), 0xff0000ffu);
    // 85 is 0x55. Averaging only the first two of the three pixels would drop the blue one and
    // give 0.
    EXPECT_EQ(PixelAt(memory.levels[2], memory.pitches[2], 0, 0), 0xff000055u);
}

TEST(TextureLevels, ResizesToTheTopLevelAndAppliesTheColourKey) {
    Image image = Solid(3, 3, 0xff00ff00u);
    image.Row(1)[1] = 0xffff00ffu;  // the key colour
    d3dx::TexturePlan plan{3, 3, 1, D3DFMT_A8R8G8B8};
    MemoryLevels keyed(plan, 99, S_OK);
    ASSERT_EQ(d3dx::FillTextureLevels(image, plan, D3DX_DEFAULT, D3DX_DEFAULT, 0xffff00ffu, &keyed), S_OK);
    // A pixel equal to the key turns into transparent black, alpha included. The plan has the
    // image's size and one level, so no filtering blends it with its neighbours.
    EXPECT_EQ(PixelAt(keyed.levels[0], keyed.pitches[0], 1, 1), 0u);
    EXPECT_EQ(PixelAt(keyed.levels[0], keyed.pitches[0], 0, 1), 0xff00ff00u);

    d3dx::TexturePlan up{4, 4, 1, D3DFMT_A8R8G8B8};
    MemoryLevels resized(up, 99, S_OK);
    // One side grows from 3 to 4 and the other shrinks from 5 to 4. A flat colour must come
    // through both unchanged, up to the far corner.
    ASSERT_EQ(d3dx::FillTextureLevels(Solid(3, 5, 0xff123456u), up, D3DX_DEFAULT, D3DX_DEFAULT, 0, &resized), S_OK);
    EXPECT_EQ(PixelAt(resized.levels[0], resized.pitches[0], 3, 3), 0xff123456u);
}

TEST(TextureLevels, ALockFailureIsPassedBackUnchanged) {
    d3dx::TexturePlan plan{4, 4, 3, D3DFMT_DXT1};
    MemoryLevels memory(plan, 1, D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(d3dx::FillTextureLevels(Solid(4, 4, 0xffffffffu), plan, D3DX_DEFAULT, D3DX_DEFAULT, 0, &memory),
              D3DERR_OUTOFVIDEOMEMORY);
    // Level 0 was locked and released before level 1 failed. The failed lock must not be released,
    // so the count stops at 1.
    EXPECT_EQ(memory.unlocked, 1);
}

}  // namespace
