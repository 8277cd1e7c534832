// The car-light ribbons: u runs along the road (and repeats), v across its full width.
// Each texture holds a few cars per lane, two glowing lamps each with a soft bloom and a
// short faint trail behind (the pattern scrolls toward higher u), on a clear background.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EffectsMedia.h"
#include "Noise.h"
#include "media/clock/Raster.h"

namespace {

constexpr int kRibbonSize = 128;
constexpr int kCarsPerLane = 3;
constexpr float kLaneCentres[2] = {0.31f, 0.69f};  // fractions of the width
constexpr float kLampOffset = 0.065f;              // each lamp from its lane's centre
constexpr float kEdgeClear = 8.0f;                 // texels at each long edge that stay clear

struct LightColours {
    Colour core, glow;
};

const LightColours kHeadlights{{1.0f, 0.98f, 0.93f}, {1.0f, 0.84f, 0.60f}};
const LightColours kTailLights{{1.0f, 0.58f, 0.48f}, {0.95f, 0.08f, 0.04f}};
const LightColours kAmberLights{{1.0f, 0.90f, 0.58f}, {1.0f, 0.55f, 0.10f}};

struct Ribbon {
    const char* file;
    LightColours lanes[2];
    uint32_t seed;
};

const Ribbon kRibbons[] = {
    {"Texture/CarLight_White.tga", {kHeadlights, kHeadlights}, 1},
    {"Texture/CarLight_Red.tga", {kTailLights, kTailLights}, 2},
    {"Texture/CarLight_Amber.tga", {kAmberLights, kAmberLights}, 3},
    {"Texture/CarLight_Mixed.tga", {kHeadlights, kTailLights}, 4},
};

// Distance along u from a car to a texel, wrapped into -size/2 .. size/2.
float WrappedOffset(float from, float to)
{
    float d = std::fmod(to - from, static_cast<float>(kRibbonSize));
    if (d < -kRibbonSize * 0.5f) d += kRibbonSize;
    if (d > kRibbonSize * 0.5f) d -= kRibbonSize;
    return d;
}

// Light of one lamp at an offset (du along, dv across, in texels).
float LampLight(float du, float dv)
{
    const float core = std::exp(-0.5f * (du * du / (2.2f * 2.2f) + dv * dv / (2.5f * 2.5f)));
    const float bloom = 0.35f * std::exp(-0.5f * (du * du / (7.0f * 7.0f) + dv * dv / (6.0f * 6.0f)));
    const float trail = du < 0.0f ? 0.16f * std::exp(du / 9.0f) * std::exp(-0.5f * dv * dv / 4.0f) : 0.0f;
    return core + bloom + trail;
}

Canvas DrawRibbon(const Ribbon& ribbon)
{
    Canvas canvas(kRibbonSize, kRibbonSize);
    std::vector<float> light(kRibbonSize * kRibbonSize, 0.0f);
    for (int lane = 0; lane < 2; ++lane) {
        const float centre = kLaneCentres[lane] * kRibbonSize;
        for (int car = 0; car < kCarsPerLane; ++car) {
            // Cars spread along the repetition with uneven gaps, the lanes out of step.
            const float slot = (car + 0.5f * lane + 0.2f) * kRibbonSize / kCarsPerLane;
            const float u = slot + (Hash01(ribbon.seed, lane, car) - 0.5f) * 18.0f;
            const float strength = 0.75f + 0.25f * Hash01(ribbon.seed, lane, car + 10);
            for (int y = 0; y < kRibbonSize; ++y)
                for (int x = 0; x < kRibbonSize; ++x) {
                    const float du = WrappedOffset(u, x + 0.5f);
                    for (float side : {-1.0f, 1.0f})
                        light[y * kRibbonSize + x] +=
                            strength * LampLight(du, y + 0.5f - (centre + side * kLampOffset * kRibbonSize));
                }
        }
    }
    for (int y = 0; y < kRibbonSize; ++y) {
        const float edge = SmoothStep(0.0f, kEdgeClear, std::min<float>(y, kRibbonSize - 1 - y));
        for (int x = 0; x < kRibbonSize; ++x) {
            const float total = light[y * kRibbonSize + x];
            // Colour everywhere (even where clear) is the nearer lane's, so filtering does
            // not darken the glow's rim.
            const LightColours& colours = ribbon.lanes[(y + 0.5f) / kRibbonSize < 0.5f ? 0 : 1];
            const float heat = SmoothStep(0.45f, 1.1f, total);
            float* p = canvas.Pixel(x, y);
            p[0] = colours.glow.r + (colours.core.r - colours.glow.r) * heat;
            p[1] = colours.glow.g + (colours.core.g - colours.glow.g) * heat;
            p[2] = colours.glow.b + (colours.core.b - colours.glow.b) * heat;
            p[3] = (1.0f - std::exp(-1.8f * total)) * edge;
        }
    }
    return canvas;
}

}  // namespace

bool WriteCarLights(const std::string& dir)
{
    for (const Ribbon& ribbon : kRibbons)
        if (!WriteTga(DrawRibbon(ribbon), dir + "/" + ribbon.file)) return false;
    return true;
}
