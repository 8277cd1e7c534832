// The alpha sprites: the spray puff is white with a soft alpha that is clear at the quad's
// edges; each car-light ribbon holds separate glowing cars in two lanes of the right colours,
// clear along the ribbon's long edges and repeating seamlessly along the road.

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "EffectsTestSupport.h"

namespace {

TEST(SprayPuff, WhiteSoftAndClearAtTheEdges)
{
    d3dx::Image puff;
    ASSERT_TRUE(LoadStagedImage("Texture/smoke.tga", &puff));
    // The width serves for rows and columns alike, so the puff has to be square.
    const int n = puff.width;
    // One pass covers all four borders: the top and bottom rows and the left and right columns.
    for (int i = 0; i < n; ++i)
        for (uint32_t p : {puff.Row(0)[i], puff.Row(n - 1)[i], puff.Row(i)[0], puff.Row(i)[n - 1]})
            ASSERT_EQ(Channel(p, 3), 0) << "edge texel " << i;
    double centre = 0, rim = 0;
    int centreCount = 0, rimCount = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const uint32_t p = puff.Row(y)[x];
            // Colour is checked only where some alpha is left.
            if (Channel(p, 3) > 0) {
                for (int c = 0; c < 3; ++c) ASSERT_GE(Channel(p, c), 250) << x << "," << y;
            }
            // The distance is taken from the texel's centre and scaled so that 1 is the middle of
            // a side. With n = 64, texel (63, 32) has dx = 31.5 and dy = 0.5, so r is about 0.98;
            // the corners go beyond 1.
            const double dx = x + 0.5 - n / 2.0, dy = y + 0.5 - n / 2.0, r = std::sqrt(dx * dx + dy * dy) / (n / 2.0);
            if (r < 0.25) centre += Channel(p, 3), ++centreCount;
            if (r > 0.75 && r < 0.95) rim += Channel(p, 3), ++rimCount;
        }
    centre /= centreCount;
    rim /= rimCount;
    EXPECT_GT(centre, 150.0);
    // A centre mean of 200 requires a rim mean below 50, while the next check keeps the rim above
    // zero.
    EXPECT_LT(rim, centre / 4);
    EXPECT_GT(rim, 0.0) << "the puff fades out instead of ending in a hard disc";
}

// The expected colour of a lane, judged by how much green and blue it has relative to red.
enum class Light { White, Red, Amber };

// The first entry of lanes is the upper half of the image, the second the lower half.
struct RibbonCase {
    const char* member;
    Light lanes[2];
};

// GoogleTest finds this through the argument's namespace and prints the file name for a failing
// case instead of the struct's raw bytes.
void PrintTo(const RibbonCase& ribbon, std::ostream* out)
{
    *out << ribbon.member;
}

const RibbonCase kRibbons[] = {
    {"Texture/CarLight_White.tga", {Light::White, Light::White}},
    {"Texture/CarLight_Red.tga", {Light::Red, Light::Red}},
    {"Texture/CarLight_Amber.tga", {Light::Amber, Light::Amber}},
    {"Texture/CarLight_Mixed.tga", {Light::White, Light::Red}},
};

class CarLightRibbon : public ::testing::TestWithParam<RibbonCase> {
protected:
    void SetUp() override { ASSERT_TRUE(LoadStagedImage(GetParam().member, &ribbon)); }
    d3dx::Image ribbon;
};

TEST_P(CarLightRibbon, LongEdgesAreClear)
{
    for (int x = 0; x < ribbon.width; ++x) {
        EXPECT_EQ(Channel(ribbon.Row(0)[x], 3), 0);
        EXPECT_EQ(Channel(ribbon.Row(ribbon.height - 1)[x], 3), 0);
    }
}

TEST_P(CarLightRibbon, EachLaneHoldsAFewSeparateCarsOfItsColour)
{
    const int half = ribbon.height / 2;
    for (int lane = 0; lane < 2; ++lane) {
        // Along u, the strongest alpha across the lane.
        std::vector<int> profile(ribbon.width, 0);
        // The colour sums are weighted by alpha, so a fully clear texel adds nothing, whatever
        // colour it holds.
        double red = 0, green = 0, blue = 0;
        for (int y = lane * half; y < (lane + 1) * half; ++y)
            for (int x = 0; x < ribbon.width; ++x) {
                const uint32_t p = ribbon.Row(y)[x];
                const int a = Channel(p, 3);
                profile[x] = std::max(profile[x], a);
                red += a * Channel(p, 0);
                green += a * Channel(p, 1);
                blue += a * Channel(p, 2);
            }
        const int strongest = *std::max_element(profile.begin(), profile.end());
        const int weakest = *std::min_element(profile.begin(), profile.end());
        EXPECT_GT(strongest, 200) << "lane " << lane;
        // With a peak of 250, at least one column of the lane must stay below 25.
        EXPECT_LT(weakest, strongest / 10) << "lane " << lane << " is a solid band";
        // Cars: runs above half the peak, counted around the repetition.
        int cars = 0;
        // The walk starts at the dimmest column, which lies in a gap. Started inside a car that
        // crosses the image's end, it would count that car at both ends of the walk.
        const int start = static_cast<int>(std::min_element(profile.begin(), profile.end()) - profile.begin());
        bool inCar = false;
        for (int i = 0; i < ribbon.width; ++i) {
            // The index wraps at the width, so a car cut by the image's end is still one run.
            const bool bright = profile[(start + i) % ribbon.width] > strongest / 2;
            if (bright && !inCar) ++cars;
            inCar = bright;
        }
        EXPECT_GE(cars, 2) << "lane " << lane;
        EXPECT_LE(cars, 6) << "lane " << lane;

        // Dividing by red cancels the brightness and the area covered. An amber of (255, 160, 40)
        // gives g = 0.63 and b = 0.16; a red of (255, 40, 30) gives 0.16 and 0.12.
        const double g = green / red, b = blue / red;
        switch (GetParam().lanes[lane]) {
        case Light::White: EXPECT_GT(b, 0.5) << "lane " << lane; break;
        case Light::Red: EXPECT_LT(g, 0.4) << "lane " << lane; EXPECT_LT(b, 0.4) << "lane " << lane; break;
        case Light::Amber:
            EXPECT_GT(g, 0.45) << "lane " << lane;
            EXPECT_LT(b, 0.45) << "lane " << lane;
            break;
        }
    }
}

TEST_P(CarLightRibbon, RepeatsAlongTheRoadWithoutASeam)
{
    // Mean absolute alpha difference between two columns, taken over the full height.
    auto alphaStep = [&](int x0, int x1) {
        double sum = 0;
        for (int y = 0; y < ribbon.height; ++y) sum += std::abs(Channel(ribbon.Row(y)[x0], 3) - Channel(ribbon.Row(y)[x1], 3));
        return sum / ribbon.height;
    };
    // A car cut off at the repetition's edge would make the step across it jump.
    const int last = ribbon.width - 1;
    // The steps between neighbouring columns near both ends show how fast the alpha normally
    // changes there. If the largest is 3, the step across the join may be at most 7; the extra 1
    // leaves room for small differences when the ends are flat.
    const double beside = std::max({alphaStep(last - 2, last - 1), alphaStep(last - 1, last), alphaStep(0, 1),
                                    alphaStep(1, 2)});
    EXPECT_LE(alphaStep(last, 0), 2.0 * beside + 1.0);
}

INSTANTIATE_TEST_SUITE_P(AllRibbons, CarLightRibbon, ::testing::ValuesIn(kRibbons),
                         [](const ::testing::TestParamInfo<RibbonCase>& info) {
                             // The text between the underscore and the dot names the test:
                             // "Texture/CarLight_White.tga" becomes White. GoogleTest requires
                             // these names to be unique and free of characters such as slashes and
                             // dots.
                             const std::string member = info.param.member;
                             return member.substr(member.find('_') + 1, member.find('.') - member.find('_') - 1);
                         });

}  // namespace
