// The sky box faces, laid on the box the saver draws: neighbouring faces agree along every
// shared edge, and the horizon glow sits at the side faces' middle.

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "EffectsTestSupport.h"

namespace {

// Positions are box corners at plus or minus 1000 in x and z and 750 in y. The coordinates stop at
// 0.0025 and 0.9975, just inside the picture's border.
struct BoxVertex {
    float x, y, z, u, v;
};

// Six vertices make two triangles, so two of a face's corners appear twice, with the same position
// and the same coordinates each time.
struct BoxFace {
    const char* member;
    BoxVertex vertices[6];
};

// The 36 vertices of the sky box as drawn, face by face.
const BoxFace kBox[] = {
    {"Texture/SkyBox/pathfinder_ft.jpg",
     {{-1000, -750, 1000, 0.9975f, 0.9975f}, {-1000, 750, 1000, 0.9975f, 0.0025f}, {1000, 750, 1000, 0.0025f, 0.0025f},
      {1000, 750, 1000, 0.0025f, 0.0025f}, {1000, -750, 1000, 0.0025f, 0.9975f}, {-1000, -750, 1000, 0.9975f, 0.9975f}}},
    {"Texture/SkyBox/pathfinder_bk.jpg",
     {{-1000, 750, -1000, 0.0025f, 0.0025f}, {-1000, -750, -1000, 0.0025f, 0.9975f}, {1000, 750, -1000, 0.9975f, 0.0025f},
      {1000, -750, -1000, 0.9975f, 0.9975f}, {1000, 750, -1000, 0.9975f, 0.0025f}, {-1000, -750, -1000, 0.0025f, 0.9975f}}},
    {"Texture/SkyBox/pathfinder_lf.jpg",
     {{-1000, -750, -1000, 0.9975f, 0.9975f}, {-1000, 750, -1000, 0.9975f, 0.0025f}, {-1000, 750, 1000, 0.0025f, 0.0025f},
      {-1000, 750, 1000, 0.0025f, 0.0025f}, {-1000, -750, 1000, 0.0025f, 0.9975f}, {-1000, -750, -1000, 0.9975f, 0.9975f}}},
    {"Texture/SkyBox/pathfinder_rt.jpg",
     {{1000, 750, -1000, 0.0025f, 0.0025f}, {1000, -750, -1000, 0.0025f, 0.9975f}, {1000, 750, 1000, 0.9975f, 0.0025f},
      {1000, 750, 1000, 0.9975f, 0.0025f}, {1000, -750, -1000, 0.0025f, 0.9975f}, {1000, -750, 1000, 0.9975f, 0.9975f}}},
    {"Texture/SkyBox/pathfinder_up.jpg",
     {{-1000, 750, -1000, 0.0025f, 0.0025f}, {1000, 750, -1000, 0.0025f, 0.9975f}, {1000, 750, 1000, 0.9975f, 0.9975f},
      {1000, 750, 1000, 0.9975f, 0.9975f}, {-1000, 750, 1000, 0.9975f, 0.0025f}, {-1000, 750, -1000, 0.0025f, 0.0025f}}},
    {"Texture/SkyBox/pathfinder_dn.jpg",
     {{1000, -750, -1000, 0.9975f, 0.9975f}, {-1000, -750, -1000, 0.0025f, 0.9975f}, {1000, -750, 1000, 0.9975f, 0.0025f},
      {1000, -750, 1000, 0.9975f, 0.0025f}, {-1000, -750, -1000, 0.0025f, 0.9975f}, {-1000, -750, 1000, 0.0025f, 0.0025f}}},
};
// Must equal the number of entries in kBox, because it sizes the loops and the image array. The
// order of kBox matters too: the four side faces come first, and the horizon test picks them by
// index.
constexpr int kFaceCount = 6;
constexpr int kSamplesPerEdge = 96;

// Exact float comparison is sound here: the positions are whole-number literals that are copied
// and never computed, so equal corners are equal bit for bit.
bool SamePoint(const BoxVertex& a, const BoxVertex& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The face's four distinct corners.
std::vector<BoxVertex> Corners(const BoxFace& face)
{
    // Corners keep the order in which they first appear, together with this face's own u and v.
    // The same point in space has other coordinates on another face.
    std::vector<BoxVertex> corners;
    for (const BoxVertex& v : face.vertices)
        if (std::none_of(corners.begin(), corners.end(), [&](const BoxVertex& c) { return SamePoint(c, v); }))
            corners.push_back(v);
    return corners;
}

// Bilinear filtering as the device samples at texture coordinate (u, v).
uint32_t Sample(const d3dx::Image& image, float u, float v)
{
    // Texel centres lie at half positions, hence the 0.5. With a width of 256, u = 0.0025 gives
    // 0.64 - 0.5 = 0.14, which blends 86% of texel 0 with 14% of texel 1. The clamp holds samples
    // beyond the outermost centres on the border texel instead of wrapping.
    const float px = std::clamp(u * image.width - 0.5f, 0.0f, image.width - 1.0f);
    const float py = std::clamp(v * image.height - 0.5f, 0.0f, image.height - 1.0f);
    const int x0 = static_cast<int>(px), y0 = static_cast<int>(py);
    // On the last column or row the second texel folds back onto the first, so nothing is read
    // past the image. The clamp above has made the weight 0 there anyway.
    const int x1 = std::min(x0 + 1, image.width - 1), y1 = std::min(y0 + 1, image.height - 1);
    const float tx = px - x0, ty = py - y0;
    // Alpha is set opaque and only the three colour channels are filtered.
    uint32_t out = 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        const float top = Channel(image.Row(y0)[x0], c) * (1 - tx) + Channel(image.Row(y0)[x1], c) * tx;
        const float bottom = Channel(image.Row(y1)[x0], c) * (1 - tx) + Channel(image.Row(y1)[x1], c) * tx;
        const uint32_t value = static_cast<uint32_t>(std::lround(top * (1 - ty) + bottom * ty));
        out |= value << (c == 0 ? 16 : (c == 1 ? 8 : 0));
    }
    return out;
}

// Samples along the edge from corner a to corner b of a face, by their texture coordinates.
std::vector<uint32_t> EdgeSamples(const d3dx::Image& image, const BoxVertex& a, const BoxVertex& b)
{
    std::vector<uint32_t> samples;
    for (int i = 0; i < kSamplesPerEdge; ++i) {
        // Samples sit in the middle of 96 equal parts: t runs from 0.5/96 = 0.005 to 95.5/96 =
        // 0.995. The corners themselves, where three faces meet, are left out.
        const float t = (i + 0.5f) / kSamplesPerEdge;
        samples.push_back(Sample(image, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t));
    }
    return samples;
}

class SkyBoxFaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on
        // all six images being loaded.
        for (int i = 0; i < kFaceCount; ++i) ASSERT_TRUE(LoadStagedImage(kBox[i].member, &faces[i])) << kBox[i].member;
    }
    // Index i belongs to kBox[i].
    d3dx::Image faces[kFaceCount];
};

TEST_F(SkyBoxFaces, EveryEdgeMeetsItsNeighbourWithoutASeam)
{
    int edges = 0;
    double matched = 0.0, reversed = 0.0;
    for (int a = 0; a < kFaceCount; ++a) {
        const std::vector<BoxVertex> cornersA = Corners(kBox[a]);
        // Fatal, since the loops below index exactly four corners.
        ASSERT_EQ(cornersA.size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            for (size_t j = i + 1; j < 4; ++j) {
                const BoxVertex &p = cornersA[i], &q = cornersA[j];
                // Counts the axes on which the two corners differ. (-1000, -750, 1000) and (-1000,
                // 750, 1000) differ in y alone, an edge; (-1000, -750, 1000) and (1000, 750, 1000)
                // differ in x and y, a diagonal.
                const int differing = (p.x != q.x) + (p.y != q.y) + (p.z != q.z);
                if (differing != 1) continue;  // a diagonal
                // Starting after a visits each pair of faces once, so a shared edge is not counted
                // twice.
                for (int b = a + 1; b < kFaceCount; ++b) {
                    const std::vector<BoxVertex> cornersB = Corners(kBox[b]);
                    auto find = [&](const BoxVertex& v) {
                        return std::find_if(cornersB.begin(), cornersB.end(),
                                            [&](const BoxVertex& c) { return SamePoint(c, v); });
                    };
                    if (find(p) == cornersB.end() || find(q) == cornersB.end()) continue;
                    // Both faces are walked from p to q in space, each through its own
                    // coordinates, so samples with the same index lie at the same point of the
                    // box.
                    const std::vector<uint32_t> alongA = EdgeSamples(faces[a], p, q);
                    const std::vector<uint32_t> alongB = EdgeSamples(faces[b], *find(p), *find(q));
                    // The same edge walked the wrong way is the yardstick for the check after the
                    // loops.
                    const std::vector<uint32_t> backwardB = EdgeSamples(faces[b], *find(q), *find(p));
                    const double difference = MeanColourDifference(alongA, alongB);
                    EXPECT_LT(difference, 2.5) << kBox[a].member << " and " << kBox[b].member;
                    matched += difference;
                    reversed += MeanColourDifference(alongA, backwardB);
                    ++edges;
                }
            }
    }
    // Six faces with four edges each make 24, and two faces share each edge, which leaves 12. Any
    // other count means that the corners in the table do not close into a box.
    EXPECT_EQ(edges, 12);
    // The faces do differ along their edges: a face laid the wrong way round would not match.
    EXPECT_LT(matched, 0.3 * reversed);
}

TEST_F(SkyBoxFaces, HorizonGlowSitsAtTheSideFacesMiddle)
{
    for (int i = 0; i < 4; ++i) {
        const d3dx::Image& face = faces[i];
        // Rows are summed, not averaged; all rows of a face have the same width, so the sums
        // compare directly.
        std::vector<double> rowLight(face.height, 0.0), rowRed(face.height, 0.0), rowBlue(face.height, 0.0);
        for (int y = 0; y < face.height; ++y)
            for (int x = 0; x < face.width; ++x) {
                const uint32_t p = face.Row(y)[x];
                rowLight[y] += Channel(p, 0) + Channel(p, 1) + Channel(p, 2);
                rowRed[y] += Channel(p, 0);
                rowBlue[y] += Channel(p, 2);
            }
        const int brightest = static_cast<int>(std::max_element(rowLight.begin(), rowLight.end()) - rowLight.begin());
        // Integer bounds: for a height of 512 the brightest row must lie from 230 to 281.
        EXPECT_GE(brightest, face.height * 45 / 100) << kBox[i].member;
        EXPECT_LE(brightest, face.height * 55 / 100) << kBox[i].member;
        EXPECT_GT(rowRed[brightest], rowBlue[brightest]) << "the glow is warm: " << kBox[i].member;
        // Row 0 is the top of the picture, since v is smallest at y = 750 on the side faces.
        EXPECT_GT(rowLight[brightest], 3.0 * rowLight[0]) << "the sky above is dark: " << kBox[i].member;
    }
}

}  // namespace
