// The water's caustic frames. One moving water surface, a sum of waves that repeat across
// the tile and over the 32 frames, gives both sets: its slopes as bump offsets (red and
// green, centred on 0.5) and the light it focuses on the bottom as colour frames.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "EffectsMedia.h"
#include "Noise.h"
#include "media/clock/Raster.h"

namespace {

constexpr int kFrameCount = 32;
constexpr int kSide = 256;
constexpr int kPhotonSide = 512;      // light rays traced per tile side
constexpr int kWaveCount = 14;
constexpr uint32_t kWaveSeed = 5;
constexpr float kTwoPi = 6.2831853f;
constexpr float kRefraction = 0.025f;  // how far a ray is bent per unit of slope, in tiles
constexpr float kBumpScale = 0.16f;    // offset per unit of slope, around 0.5
constexpr float kBlurSigma = 0.75f;    // texels
constexpr int kBumpQuality = 90;
constexpr int kColourQuality = 85;

// cos(2 pi (kx x + ky y) - 2 pi cycles frame / 32 + phase): whole numbers of waves across
// the tile and of periods over the loop keep both seamless.
struct Wave {
    int kx, ky, cycles;
    float amplitude, phase;
};

std::vector<Wave> WaterWaves()
{
    std::vector<Wave> waves;
    float slopeSquares = 0.0f;
    for (uint32_t i = 0; waves.size() < kWaveCount; ++i) {
        const float angle = Hash01(kWaveSeed, i, 1) * kTwoPi;
        const float length = 2.0f + 5.0f * Hash01(kWaveSeed, i, 2);
        const int kx = static_cast<int>(std::lround(length * std::cos(angle)));
        const int ky = static_cast<int>(std::lround(length * std::sin(angle)));
        if (kx == 0 && ky == 0) continue;
        const float k = std::sqrt(static_cast<float>(kx * kx + ky * ky));
        const int cycles = (Hash01(kWaveSeed, i, 3) < 0.6f ? 1 : 2) * (Hash01(kWaveSeed, i, 4) < 0.5f ? -1 : 1);
        const float amplitude = std::pow(k, -1.7f);
        waves.push_back({kx, ky, cycles, amplitude, Hash01(kWaveSeed, i, 5) * kTwoPi});
        slopeSquares += 0.5f * (kTwoPi * k * amplitude) * (kTwoPi * k * amplitude);
    }
    // Slopes of unit spread, whatever waves were drawn.
    for (Wave& wave : waves) wave.amplitude /= std::sqrt(slopeSquares);
    return waves;
}

// The surface slope on a grid of side n at one frame, sample i at (i + 0.5) / n.
void Slopes(const std::vector<Wave>& waves, int frame, int n, std::vector<float>* sx, std::vector<float>* sy)
{
    sx->assign(static_cast<size_t>(n) * n, 0.0f);
    sy->assign(static_cast<size_t>(n) * n, 0.0f);
    std::vector<float> sinX(n), cosX(n), sinY(n), cosY(n);
    for (const Wave& wave : waves) {
        const float shift = wave.phase - kTwoPi * wave.cycles * frame / kFrameCount;
        for (int i = 0; i < n; ++i) {
            const float t = (i + 0.5f) / n;
            sinX[i] = std::sin(kTwoPi * wave.kx * t + shift);
            cosX[i] = std::cos(kTwoPi * wave.kx * t + shift);
            sinY[i] = std::sin(kTwoPi * wave.ky * t);
            cosY[i] = std::cos(kTwoPi * wave.ky * t);
        }
        const float gx = -wave.amplitude * kTwoPi * wave.kx, gy = -wave.amplitude * kTwoPi * wave.ky;
        for (int y = 0; y < n; ++y) {
            float* rowX = &(*sx)[static_cast<size_t>(y) * n];
            float* rowY = &(*sy)[static_cast<size_t>(y) * n];
            for (int x = 0; x < n; ++x) {
                const float s = sinX[x] * cosY[y] + cosX[x] * sinY[y];  // sin of the wave's argument
                rowX[x] += gx * s;
                rowY[x] += gy * s;
            }
        }
    }
}

int Wrap(int i)
{
    return ((i % kSide) + kSide) % kSide;
}

// Gaussian blur of a tile that wraps at its edges.
void BlurWrapped(std::vector<float>& image)
{
    constexpr int kRadius = 3;
    float weights[2 * kRadius + 1], total = 0.0f;
    for (int i = -kRadius; i <= kRadius; ++i) total += weights[i + kRadius] = std::exp(-0.5f * i * i / (kBlurSigma * kBlurSigma));
    for (float& w : weights) w /= total;
    std::vector<float> pass(image.size());
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            float sum = 0.0f;
            for (int i = -kRadius; i <= kRadius; ++i) sum += weights[i + kRadius] * image[y * kSide + Wrap(x + i)];
            pass[y * kSide + x] = sum;
        }
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            float sum = 0.0f;
            for (int i = -kRadius; i <= kRadius; ++i) sum += weights[i + kRadius] * pass[Wrap(y + i) * kSide + x];
            image[y * kSide + x] = sum;
        }
}

// Light on the bottom: rays fall straight down, are bent by the slope and land in the
// tile's texels (wrapping); 1 is the light of a flat surface.
std::vector<float> FocusedLight(const std::vector<Wave>& waves, int frame)
{
    std::vector<float> sx, sy;
    Slopes(waves, frame, kPhotonSide, &sx, &sy);
    std::vector<float> light(static_cast<size_t>(kSide) * kSide, 0.0f);
    const float share = static_cast<float>(kSide * kSide) / (kPhotonSide * kPhotonSide);
    for (int y = 0; y < kPhotonSide; ++y)
        for (int x = 0; x < kPhotonSide; ++x) {
            const size_t i = static_cast<size_t>(y) * kPhotonSide + x;
            const float px = ((x + 0.5f) / kPhotonSide + kRefraction * sx[i]) * kSide - 0.5f;
            const float py = ((y + 0.5f) / kPhotonSide + kRefraction * sy[i]) * kSide - 0.5f;
            const float fx = std::floor(px), fy = std::floor(py);
            const float tx = px - fx, ty = py - fy;
            const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
            light[Wrap(y0) * kSide + Wrap(x0)] += share * (1 - tx) * (1 - ty);
            light[Wrap(y0) * kSide + Wrap(x0 + 1)] += share * tx * (1 - ty);
            light[Wrap(y0 + 1) * kSide + Wrap(x0)] += share * (1 - tx) * ty;
            light[Wrap(y0 + 1) * kSide + Wrap(x0 + 1)] += share * tx * ty;
        }
    BlurWrapped(light);
    return light;
}

Canvas BumpFrame(const std::vector<Wave>& waves, int frame)
{
    std::vector<float> sx, sy;
    Slopes(waves, frame, kSide, &sx, &sy);
    Canvas canvas(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const size_t i = static_cast<size_t>(y) * kSide + x;
            const float du = std::clamp(kBumpScale * sx[i], -0.48f, 0.48f);
            const float dv = std::clamp(kBumpScale * sy[i], -0.48f, 0.48f);
            float* p = canvas.Pixel(x, y);
            p[0] = 0.5f + du;
            p[1] = 0.5f + dv;
            // Blue, unused by the bump stage, holds the normal's height as in a normal map.
            p[2] = 0.5f + 0.5f / std::sqrt(1.0f + 4.0f * (du * du + dv * dv));
            p[3] = 1.0f;
        }
    return canvas;
}

Canvas ColourFrame(const std::vector<Wave>& waves, int frame)
{
    const std::vector<float> light = FocusedLight(waves, frame);
    Canvas canvas(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // The frame multiplies the reflection: dim blue-green between the bright lines.
            const float v = 0.33f + 0.67f * (1.0f - std::exp(-0.55f * light[static_cast<size_t>(y) * kSide + x]));
            float* p = canvas.Pixel(x, y);
            p[0] = v * (0.68f + 0.32f * v * v * v);
            p[1] = v * (0.88f + 0.12f * v * v * v);
            p[2] = v;
            p[3] = 1.0f;
        }
    return canvas;
}

}  // namespace

bool WriteCaustics(const std::string& dir)
{
    const std::vector<Wave> waves = WaterWaves();
    for (int frame = 0; frame < kFrameCount; ++frame) {
        char bump[64], colour[64];
        snprintf(bump, sizeof bump, "/Texture/Water/CAUST%02d_ddn.jpg", frame);
        snprintf(colour, sizeof colour, "/Texture/Water2/CAUST%02d.jpg", frame);
        if (!WriteJpeg(BumpFrame(waves, frame), dir + bump, kBumpQuality)) return false;
        if (!WriteJpeg(ColourFrame(waves, frame), dir + colour, kColourQuality)) return false;
    }
    return true;
}
