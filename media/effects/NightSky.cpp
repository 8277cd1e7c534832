/*
 * Computes the sky's colour for one direction by layering gradient, town glow, galaxy band,
 * moonlight, cloud and moon disc in that order, and lists the stars separately as points.
 * NightSkyColour leaves the stars out; the code that draws them weights each by StarVisibility,
 * which uses the same cloud and moon functions, so stars fade where the background shows cloud or
 * moon. Directions must be unit vectors, because heights and angles are read straight from
 * components and dot products. Random choices come from hashes with fixed seeds, so no state
 * passes between calls.
 */
#include "NightSky.h"

#include <algorithm>
#include <cmath>

#include "Noise.h"

namespace {

constexpr uint32_t kMilkyWaySeed = 11;
constexpr uint32_t kDustSeed = 23;
constexpr uint32_t kCloudSeed = 37;
constexpr uint32_t kMoonSeed = 51;
constexpr uint32_t kStarSeed = 71;
constexpr int kStarCandidates = 9000;
constexpr int kFarLightCount = 1400;
constexpr uint32_t kFarLightSeed = 83;
constexpr float kMoonRadius = 0.03f;     // radians
constexpr float kTownGlowAzimuth = 0.6f; // the glow is brightest toward the town's centre

Colour Mix(const Colour& a, const Colour& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Sums light instead of blending it, so the result can pass 1 and is not clamped here.
Colour Add(const Colour& a, const Colour& b, float weight)
{
    return {a.r + b.r * weight, a.g + b.g * weight, a.b + b.b * weight};
}

Vec3 MoonDirection()
{
    // Azimuth runs from +z toward +x, matching atan2(d.x, d.z) in TownGlow; elevation 0.34 puts
    // the moon at y of about 0.33.
    const float azimuth = -0.35f, elevation = 0.34f;
    return Normalised({std::sin(azimuth) * std::cos(elevation), std::sin(elevation),
                      std::cos(azimuth) * std::cos(elevation)});
}

float AngleBetween(const Vec3& a, const Vec3& b)
{
    // Rounding can push the dot product of two unit vectors just past 1, where acos would give
    // NaN.
    return std::acos(std::clamp(Dot(a, b), -1.0f, 1.0f));
}

// The warm light of the streets scattered in the haze, strongest at the horizon.
Colour TownGlow(const Vec3& d)
{
    const float azimuth = std::atan2(d.x, d.z);
    // Ranges from 1.0 facing the town's centre down to 0.4 on the opposite side.
    const float side = 0.7f + 0.3f * std::cos(azimuth - kTownGlowAzimuth);
    const float h = std::max(d.y, 0.0f);
    Colour glow{0, 0, 0};
    // A bright orange layer hugs the horizon, down to 37% at h = 0.075, and a fainter, browner one
    // reaches about three times as high.
    glow = Add(glow, {1.0f, 0.52f, 0.16f}, 0.50f * side * std::exp(-h / 0.075f));
    glow = Add(glow, {0.55f, 0.32f, 0.20f}, 0.22f * side * std::exp(-h / 0.22f));
    return glow;
}

// The axis of the galaxy's band, which runs across the sky at right angles to it.
Vec3 GalaxyPole()
{
    return Normalised({0.45f, 0.62f, -0.64f});
}

float MilkyWay(const Vec3& d)
{
    const float off = Dot(d, GalaxyPole());
    // off is the sine of the angle from the band's centre line, so the band peaks at 1 where the
    // direction is at right angles to the pole.
    const float band = std::exp(-(off / 0.17f) * (off / 0.17f));
    // Skips the costly noise beyond |off| of about 0.365, where the band has faded below 1%.
    if (band < 0.01f) return 0.0f;
    const float structure = FractalNoise(d.x * 4.0f, d.y * 4.0f, d.z * 4.0f, 5, kMilkyWaySeed);
    const float dust = FractalNoise(d.x * 9.0f + 3.0f, d.y * 9.0f, d.z * 9.0f, 4, kDustSeed);
    // Thick dust dims the band's centre to a quarter; the effect weakens with the band toward its
    // edges.
    const float lanes = 1.0f - 0.75f * SmoothStep(0.48f, 0.66f, dust) * band;
    return band * (0.25f + 1.3f * structure * structure) * lanes * SmoothStep(0.02f, 0.4f, d.y);
}

// Thin clouds on a flat layer overhead; thicker toward the horizon by perspective.
float CloudDensity(const Vec3& d)
{
    // Keeps the divisions below away from zero and from directions under the horizon.
    if (d.y < 0.02f) return 0.0f;
    // Meets a plane at height 1: at y = 0.1 the point lies about 10 units away, so the noise is
    // squeezed together toward the horizon.
    const float u = d.x / d.y, v = d.z / d.y;
    // The lower frequency in u stretches the clouds to about three times as long along x as along
    // z.
    const float n = FractalNoise(u * 0.35f + 7.0f, v * 1.1f, 0.5f, 5, kCloudSeed);
    const float distanceFade = std::exp(-std::sqrt(u * u + v * v) / 14.0f);
    // Banks low over the horizon only: overhead the layer's noise would show its lattice.
    const float low = SmoothStep(0.02f, 0.09f, d.y) * (1.0f - SmoothStep(0.18f, 0.42f, d.y));
    return 0.8f * SmoothStep(0.5f, 0.74f, n) * distanceFade * low;
}

Colour Moon(const Vec3& d, const Vec3& moon)
{
    // Builds the disc's own axes; this needs a moon that is not straight overhead, where the cross
    // product would be zero and have no direction.
    const Vec3 right = Normalised(Cross({0, 1, 0}, moon));
    const Vec3 up = Cross(moon, right);
    const float px = Dot(d, right) / kMoonRadius, py = Dot(d, up) / kMoonRadius;
    // The softened rim reaches slightly past the radius, so the clamp keeps the square root below
    // from going negative.
    const float r2 = std::min(px * px + py * py, 1.0f);
    const float limb = 0.78f + 0.22f * std::sqrt(1.0f - r2);
    const float maria = FractalNoise(px * 1.6f + 11.0f, py * 1.6f + 5.0f, 3.1f, 4, kMoonSeed);
    const float craters = FractalNoise(px * 7.0f, py * 7.0f, 9.7f, 3, kMoonSeed + 1);
    const float shade = limb * (1.0f - 0.30f * SmoothStep(0.47f, 0.6f, maria)) * (0.94f + 0.12f * craters);
    return {1.0f * shade, 0.97f * shade, 0.88f * shade};
}

}  // namespace

Colour NightSkyColour(const Vec3& d, float texelAngle)
{
    const float h = d.y;
    const Colour zenith{0.009f, 0.015f, 0.052f}, upper{0.028f, 0.043f, 0.115f}, haze{0.07f, 0.06f, 0.10f};
    // The height is clamped first because pow of a negative base with a fractional exponent is
    // NaN.
    Colour sky = Mix(upper, zenith, std::pow(std::max(h, 0.0f), 0.6f));
    sky = Add(sky, haze, std::exp(-std::max(h, 0.0f) / 0.25f));
    sky = Add(sky, TownGlow(d), 1.0f);
    if (h < 0.0f) {
        // Below the horizon the glow sinks into the dark land beyond the town.
        const Colour ground{0.020f, 0.016f, 0.022f};
        // The weight is 0 at the horizon, so there is no visible seam, and reaches 63% at h =
        // -0.06.
        sky = Mix(sky, ground, 1.0f - std::exp(h / 0.06f));
        return sky;
    }
    sky = Add(sky, {0.060f, 0.066f, 0.090f}, 1.7f * MilkyWay(d));

    const Vec3 moon = MoonDirection();
    const float toMoon = AngleBetween(d, moon);
    const float moonLight = std::exp(-toMoon / 0.08f);
    sky = Add(sky, {0.30f, 0.33f, 0.42f}, 0.20f * moonLight + 0.07f * std::exp(-toMoon / 0.4f));

    const float cloud = CloudDensity(d);
    if (cloud > 0.0f) {
        // Clouds take the warm town light near the horizon and lose it with height; the next line
        // adds the moon's light around it.
        Colour lit = Add({0.045f, 0.045f, 0.070f}, {0.40f, 0.23f, 0.15f}, std::exp(-h / 0.22f));
        lit = Add(lit, {0.45f, 0.46f, 0.52f}, 0.9f * std::exp(-toMoon / 0.3f));
        sky = Mix(sky, lit, cloud);
    }
    // Coverage is one half exactly on the rim and ramps over one texel, so texelAngle must be
    // above zero.
    const float disc = std::clamp((kMoonRadius - toMoon) / texelAngle + 0.5f, 0.0f, 1.0f);
    // Cloud only partly hides the moon: at the densest, 0.8, the disc keeps 1 - 0.6 * 0.8 = 0.52
    // of its weight.
    if (disc > 0.0f) sky = Mix(sky, Moon(d, moon), disc * (1.0f - 0.6f * cloud));
    return sky;
}

float StarVisibility(const Vec3& d)
{
    // Without this exit the height fade below would give 0 and remove the far lights.
    if (d.y < 0.0f) return 1.0f;  // the far lights below the horizon
    // Stars vanish within 0.06 radians of the moon's centre, twice its radius, so none shines
    // through the disc.
    const float nearMoon = SmoothStep(0.06f, 0.3f, AngleBetween(d, MoonDirection()));
    return SmoothStep(0.0f, 0.22f, d.y) * (1.0f - CloudDensity(d)) * nearMoon;
}

std::vector<Star> NightSkyStars()
{
    std::vector<Star> stars;
    const Vec3 pole = GalaxyPole();
    for (uint32_t i = 0; i < kStarCandidates; ++i) {
        // An even spread of y over 0..1 gives an even spread over the dome's area. The last hash
        // argument separates the random draws of one star; changing it reshuffles the sky.
        const float y = Hash01(kStarSeed, i, 1);
        const float angle = Hash01(kStarSeed, i, 2) * 6.2831853f;
        const float ring = std::sqrt(std::max(1.0f - y * y, 0.0f));
        const Vec3 direction{ring * std::cos(angle), y, ring * std::sin(angle)};
        // Denser along the galaxy's band.
        const float off = Dot(direction, pole);
        // Keeps every candidate on the band's centre line and about 30% far from it, so the list
        // is shorter than kStarCandidates.
        if (Hash01(kStarSeed, i, 3) > 0.3f + 0.7f * std::exp(-(off / 0.2f) * (off / 0.2f))) continue;
        const float w = Hash01(kStarSeed, i, 4);
        // The eighth power leaves few stars bright: w = 0.5 adds only 0.002 to the base of 0.10.
        float brightness = 0.10f + 0.50f * std::pow(w, 8.0f);
        if (w > 0.997f) brightness += 0.7f;  // a few bright ones
        const float warmth = Hash01(kStarSeed, i, 5);
        const Colour tint{0.80f + 0.20f * warmth, 0.85f + 0.08f * warmth, 1.0f - 0.25f * warmth};
        stars.push_back({direction, {tint.r * brightness, tint.g * brightness, tint.b * brightness},
                         0.0017f + 0.0011f * std::min(brightness, 1.0f)});
    }
    // Lights of far places just under the horizon, thickest at the skyline.
    for (uint32_t i = 0; i < kFarLightCount; ++i) {
        const float depth = Hash01(kFarLightSeed, i, 1);
        // Squaring depth crowds the lights near y = -0.003; the lowest sit at -0.038. A negative y
        // is also what lets StarVisibility pass them at full strength.
        const float y = -0.003f - 0.035f * depth * depth;
        const float angle = Hash01(kFarLightSeed, i, 2) * 6.2831853f;
        const float ring = std::sqrt(1.0f - y * y);
        const float brightness = (0.12f + 0.4f * std::pow(Hash01(kFarLightSeed, i, 3), 3.0f)) * (1.0f - 0.6f * depth);
        const float warmth = Hash01(kFarLightSeed, i, 4);
        const Colour tint{1.0f, 0.62f + 0.3f * warmth, 0.25f + 0.5f * warmth * warmth};
        stars.push_back({{ring * std::cos(angle), y, ring * std::sin(angle)},
                         {tint.r * brightness, tint.g * brightness, tint.b * brightness}, 0.0016f});
    }
    return stars;
}
