// The spray's puff: white, its alpha a soft ragged disc that is clear at the quad's edges.
#include <algorithm>
#include <cmath>
#include <string>

#include "EffectsMedia.h"
#include "Noise.h"
#include "media/clock/Raster.h"

namespace {

constexpr int kPuffSize = 128;
constexpr float kPuffRadius = 60.0f;  // texels; the rest of the square stays clear
constexpr uint32_t kPuffSeed = 91;

}  // namespace

bool WriteSprayPuff(const std::string& dir)
{
    Canvas canvas(kPuffSize, kPuffSize);
    const float centre = kPuffSize * 0.5f;
    for (int y = 0; y < kPuffSize; ++y)
        for (int x = 0; x < kPuffSize; ++x) {
            const float dx = x + 0.5f - centre, dy = y + 0.5f - centre;
            const float r = std::sqrt(dx * dx + dy * dy) / kPuffRadius;
            const float ragged = r * (0.86f + 0.3f * FractalNoise(x / 20.0f, y / 20.0f, 0.3f, 4, kPuffSeed));
            const float body = std::pow(std::clamp(1.0f - ragged * ragged, 0.0f, 1.0f), 1.8f);
            const float wisps = 0.7f + 0.3f * FractalNoise(x / 9.0f, y / 9.0f, 4.1f, 3, kPuffSeed + 1);
            float* p = canvas.Pixel(x, y);
            p[0] = p[1] = p[2] = 1.0f;
            p[3] = 0.92f * body * wisps * (1.0f - SmoothStep(0.9f, 1.0f, r));
        }
    return WriteTga(canvas, dir + "/Texture/smoke.tga");
}
