// The caustic frames: both sets loop from frame 31 to frame 0 as smoothly as from one frame
// to the next, tile across their edges, and the bump maps' offsets are centred on 0.5, also
// after the DXT compression the texture table gives JPEG images.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "EffectsTestSupport.h"
#include "d3dx/D3dxTexture.h"
#include "d3dx/PixelFormat.h"
#include "d3dx/TextureLevels.h"
#include "tests/d3dx/DxtDecode.h"

namespace {

constexpr int kFrameCount = 32;

struct CausticSet {
    const char* pattern;
};
void PrintTo(const CausticSet& set, std::ostream* out)
{
    *out << set.pattern;
}

const CausticSet kSets[] = {{"Texture/Water/CAUST%02d_ddn.jpg"}, {"Texture/Water2/CAUST%02d.jpg"}};

std::string FrameMember(const CausticSet& set, int frame)
{
    char name[64];
    snprintf(name, sizeof name, set.pattern, frame);
    return name;
}

std::vector<uint32_t> Column(const d3dx::Image& image, int x)
{
    std::vector<uint32_t> column;
    for (int y = 0; y < image.height; ++y) column.push_back(image.Row(y)[x]);
    return column;
}

std::vector<uint32_t> Row(const d3dx::Image& image, int y)
{
    return std::vector<uint32_t>(image.Row(y), image.Row(y) + image.width);
}

class CausticFrames : public ::testing::TestWithParam<CausticSet> {
protected:
    void SetUp() override
    {
        for (int i = 0; i < kFrameCount; ++i) ASSERT_TRUE(LoadStagedImage(FrameMember(GetParam(), i), &frames[i]));
    }
    d3dx::Image frames[kFrameCount];
};

TEST_P(CausticFrames, TheLastFrameStepsToTheFirstLikeAnyOtherStep)
{
    std::vector<double> steps;
    for (int i = 0; i + 1 < kFrameCount; ++i) steps.push_back(MeanColourDifference(frames[i].pixels, frames[i + 1].pixels));
    const double wrap = MeanColourDifference(frames[kFrameCount - 1].pixels, frames[0].pixels);
    std::vector<double> sorted = steps;
    std::sort(sorted.begin(), sorted.end());
    const double typical = sorted[sorted.size() / 2];
    EXPECT_GT(typical, 0.5) << "the frames move";
    EXPECT_LE(wrap, 1.3 * typical);
    EXPECT_LE(wrap, sorted.back());
    // Frames half a loop apart differ much more than neighbours: the loop is not a still.
    EXPECT_GT(MeanColourDifference(frames[0].pixels, frames[kFrameCount / 2].pixels), 2.0 * typical);
}

// Where the texture wraps, the step from the last column (row) to the first is like the
// steps beside it; a picture that does not tile jumps there. The 3 levels allow for JPEG's
// colour subsampling, which cannot see across the wrap (0.2 texel of the reflection's shift).
TEST_P(CausticFrames, EveryFrameTilesAcrossItsEdges)
{
    for (int i = 0; i < kFrameCount; ++i) {
        const d3dx::Image& frame = frames[i];
        const int w = frame.width, h = frame.height;
        auto columnStep = [&](int a, int b) { return MeanColourDifference(Column(frame, a), Column(frame, b)); };
        auto rowStep = [&](int a, int b) { return MeanColourDifference(Row(frame, a), Row(frame, b)); };
        EXPECT_LE(columnStep(w - 1, 0), 1.5 * std::max(columnStep(w - 2, w - 1), columnStep(0, 1)) + 3.0)
            << FrameMember(GetParam(), i);
        EXPECT_LE(rowStep(h - 1, 0), 1.5 * std::max(rowStep(h - 2, h - 1), rowStep(0, 1)) + 3.0)
            << FrameMember(GetParam(), i);
        // Against a frame that is cut off: the first column beside the middle one.
        EXPECT_GT(columnStep(w / 2, 0), 3.0 * columnStep(w - 1, 0)) << FrameMember(GetParam(), i);
    }
}

INSTANTIATE_TEST_SUITE_P(BothSets, CausticFrames, ::testing::ValuesIn(kSets),
                         [](const ::testing::TestParamInfo<CausticSet>& info) {
                             return std::string(info.index == 0 ? "Bump" : "Colour");
                         });

// Mean red and green of a picture, 0..1.
void MeanOffsets(const std::vector<uint32_t>& pixels, double* du, double* dv)
{
    double r = 0, g = 0;
    for (uint32_t p : pixels) {
        r += Channel(p, 0);
        g += Channel(p, 1);
    }
    *du = r / (255.0 * pixels.size());
    *dv = g / (255.0 * pixels.size());
}

// One texture level in memory.
class SingleLevel : public d3dx::LevelTarget {
public:
    explicit SingleLevel(const d3dx::TexturePlan& plan)
        : pitch(d3dx::FormatRowBytes(plan.format, plan.width)),
          bytes(pitch * d3dx::FormatRowCount(plan.format, plan.height))
    {
    }
    HRESULT LockLevel(UINT, uint8_t** bits, size_t* rowPitch) override
    {
        *bits = bytes.data();
        *rowPitch = pitch;
        return S_OK;
    }
    void UnlockLevel(UINT) override {}
    size_t pitch;
    std::vector<uint8_t> bytes;
};

// The bump stage reads red and green as unsigned offsets (JPEG becomes DXT5 or X8R8G8B8,
// neither signed): 0.5 is no shift, and the water's screen mapping expects that centre.
TEST(CausticBumpMaps, OffsetsAreCentredOnAHalfBeforeAndAfterCompression)
{
    for (int i = 0; i < kFrameCount; ++i) {
        const std::string member = FrameMember(kSets[0], i);
        d3dx::Image frame;
        ASSERT_TRUE(LoadStagedImage(member, &frame)) << member;
        double du, dv;
        MeanOffsets(frame.pixels, &du, &dv);
        EXPECT_NEAR(du, 0.5, 2.0 / 255) << member;
        EXPECT_NEAR(dv, 0.5, 2.0 / 255) << member;
        int lowest = 255, highest = 0;
        for (uint32_t p : frame.pixels) {
            lowest = std::min({lowest, Channel(p, 0), Channel(p, 1)});
            highest = std::max({highest, Channel(p, 0), Channel(p, 1)});
        }
        EXPECT_LT(lowest, 100) << "the offsets ripple: " << member;
        EXPECT_GT(highest, 156) << "the offsets ripple: " << member;
        EXPECT_GT(lowest, 0) << "no offset is clipped: " << member;
        EXPECT_LT(highest, 255) << "no offset is clipped: " << member;

        if (i % 8 != 0) continue;  // a few frames through the compressor
        const d3dx::TexturePlan plan{static_cast<UINT>(frame.width), static_cast<UINT>(frame.height), 1, D3DFMT_DXT5};
        SingleLevel level(plan);
        ASSERT_EQ(d3dx::FillTextureLevels(frame, plan, D3DX_DEFAULT, D3DX_DEFAULT, 0, &level), S_OK);
        std::vector<uint32_t> decoded;
        for (int by = 0; by < frame.height / 4; ++by)
            for (int bx = 0; bx < frame.width / 4; ++bx) {
                uint32_t block[16];
                dxt_check::DecodeDxtBlock(D3DFMT_DXT5, level.bytes.data() + by * level.pitch + bx * 16, block);
                decoded.insert(decoded.end(), block, block + 16);
            }
        MeanOffsets(decoded, &du, &dv);
        EXPECT_NEAR(du, 0.5, 3.0 / 255) << member << " as DXT5";
        EXPECT_NEAR(dv, 0.5, 3.0 / 255) << member << " as DXT5";
    }
}

}  // namespace
