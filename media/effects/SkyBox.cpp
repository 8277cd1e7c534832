// The six sky box faces, drawn from the direction of every texel as the box shows it,
// so that neighbouring faces agree along their shared edges.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "EffectsMedia.h"
#include "NightSky.h"
#include "Noise.h"

namespace {

constexpr int kFaceSize = 512;
constexpr int kJpegQuality = 92;
constexpr float kInset = 0.0025f;  // the box's texture coordinates stop this far inside the image
constexpr int kStarWindow = 5;     // texels around a star that its light reaches

// Where an image lies on the box (half extents 1000, 750, 1000): corner is the box point
// at texture coordinate (kInset, kInset); across and down run along its edges to the
// points at 1 - kInset in u and in v.
struct FaceLayout {
    const char* file;
    Vec3 corner, across, down;
};

const FaceLayout kFaces[] = {
    {"Texture/SkyBox/pathfinder_ft.jpg", {1000, 750, 1000}, {-2000, 0, 0}, {0, -1500, 0}},
    {"Texture/SkyBox/pathfinder_bk.jpg", {-1000, 750, -1000}, {2000, 0, 0}, {0, -1500, 0}},
    {"Texture/SkyBox/pathfinder_lf.jpg", {-1000, 750, 1000}, {0, 0, -2000}, {0, -1500, 0}},
    {"Texture/SkyBox/pathfinder_rt.jpg", {1000, 750, -1000}, {0, 0, 2000}, {0, -1500, 0}},
    {"Texture/SkyBox/pathfinder_up.jpg", {-1000, 750, -1000}, {0, 0, 2000}, {2000, 0, 0}},
    {"Texture/SkyBox/pathfinder_dn.jpg", {-1000, -750, 1000}, {2000, 0, 0}, {0, 0, -2000}},
};

// Edge fraction (0 at kInset, 1 at 1 - kInset) of a texel coordinate in pixels.
float EdgeFraction(float pixel)
{
    return ((pixel + 0.5f) / kFaceSize - kInset) / (1.0f - 2.0f * kInset);
}

float PixelFromFraction(float fraction)
{
    return (fraction * (1.0f - 2.0f * kInset) + kInset) * kFaceSize - 0.5f;
}

Vec3 BoxPoint(const FaceLayout& face, float x, float y)
{
    return face.corner + face.across * EdgeFraction(x) + face.down * EdgeFraction(y);
}

// The texel position where a direction meets the face's plane; false when it points away.
bool ProjectOntoFace(const FaceLayout& face, const Vec3& d, float* x, float* y)
{
    const Vec3 normal = Cross(face.across, face.down);
    const float along = Dot(d, normal), toPlane = Dot(face.corner, normal);
    if (along * toPlane <= 0.0f) return false;
    const Vec3 hit = d * (toPlane / along) - face.corner;
    *x = PixelFromFraction(Dot(hit, face.across) / Dot(face.across, face.across));
    *y = PixelFromFraction(Dot(hit, face.down) / Dot(face.down, face.down));
    return true;
}

void AddStars(Canvas& canvas, const FaceLayout& face, const std::vector<Star>& stars)
{
    for (const Star& star : stars) {
        float sx, sy;
        if (!ProjectOntoFace(face, star.direction, &sx, &sy)) continue;
        if (sx < -kStarWindow || sy < -kStarWindow || sx > kFaceSize + kStarWindow || sy > kFaceSize + kStarWindow)
            continue;
        const float visibility = StarVisibility(star.direction);
        if (visibility <= 0.0f) continue;
        const int cx = static_cast<int>(std::lround(sx)), cy = static_cast<int>(std::lround(sy));
        const float spread = 2.0f * star.radius * star.radius;
        for (int y = std::max(cy - kStarWindow, 0); y <= std::min(cy + kStarWindow, kFaceSize - 1); ++y) {
            for (int x = std::max(cx - kStarWindow, 0); x <= std::min(cx + kStarWindow, kFaceSize - 1); ++x) {
                const Vec3 offset = Normalised(BoxPoint(face, static_cast<float>(x), static_cast<float>(y))) -
                                    star.direction;
                const float light = visibility * std::exp(-Dot(offset, offset) / spread);
                float* p = canvas.Pixel(x, y);
                p[0] += star.colour.r * light;
                p[1] += star.colour.g * light;
                p[2] += star.colour.b * light;
            }
        }
    }
}

Canvas DrawFace(int index, const std::vector<Star>& stars)
{
    const FaceLayout& face = kFaces[index];
    Canvas canvas(kFaceSize, kFaceSize);
    for (int y = 0; y < kFaceSize; ++y) {
        for (int x = 0; x < kFaceSize; ++x) {
            const Vec3 point = BoxPoint(face, static_cast<float>(x), static_cast<float>(y));
            const float distance = std::sqrt(Dot(point, point));
            // One texel seen from the centre, for the moon's rim.
            const float texelAngle = std::sqrt(Dot(face.across, face.across)) / kFaceSize / distance;
            const Colour colour = NightSkyColour(point * (1.0f / distance), texelAngle);
            float* p = canvas.Pixel(x, y);
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
            p[3] = 1.0f;
        }
    }
    AddStars(canvas, face, stars);
    // A little dither keeps the dark gradients from banding.
    for (int y = 0; y < kFaceSize; ++y)
        for (int x = 0; x < kFaceSize; ++x) {
            float* p = canvas.Pixel(x, y);
            const float dither = (Hash01(index, x, y) + Hash01(index, y, x + 9999) - 1.0f) / 255.0f;
            for (int c = 0; c < 3; ++c) p[c] += dither;
        }
    return canvas;
}

}  // namespace

bool WriteSkyBox(const std::string& dir)
{
    const std::vector<Star> stars = NightSkyStars();
    for (int i = 0; i < static_cast<int>(std::size(kFaces)); ++i)
        if (!WriteJpeg(DrawFace(i, stars), dir + "/" + kFaces[i].file, kJpegQuality)) return false;
    return true;
}
