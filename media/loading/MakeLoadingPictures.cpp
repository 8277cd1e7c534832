// Writes the loading-screen pictures: a 512x512 JPEG of a town at night seen across
// the water, a 256x128 TGA label with alpha for the bottom-right corner, and a 1x1
// clear TGA that the other three corners share.
// Usage: make_loading_pictures OUTPUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "media/clock/Raster.h"
#include "media/clock/SegmentFont.h"

namespace {

constexpr int kPictureSize = 512;
// Rows 0 to 351 hold sky and town; the water fills the 160 rows from here down.
constexpr int kHorizon = 352;  // the waterline

// A repeatable hash in 0..1 for procedural detail.
float Hash(uint32_t a, uint32_t b)
{
    uint32_t h = a * 374761393u + b * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 24 bits convert to float exactly, so the result can be 0 or 1 inclusive.
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

Colour Mix(const Colour& a, const Colour& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void DrawSky(Canvas& canvas)
{
    const Colour zenith{0.02f, 0.03f, 0.10f}, horizon{0.16f, 0.13f, 0.30f};
    for (int y = 0; y < kHorizon; ++y) {
        // The power keeps the dark zenith colour longer: halfway down, the horizon's weight is
        // only 0.33.
        const Colour row = Mix(zenith, horizon, std::pow(static_cast<float>(y) / kHorizon, 1.6f));
        for (int x = 0; x < kPictureSize; ++x) canvas.Blend(x, y, row, 1.0f);
    }
    for (int i = 0; i < 260; ++i) {
        const int x = static_cast<int>(Hash(i, 1) * kPictureSize);
        // Multiplying two hashes crowds the stars toward the top and keeps them at least 80 rows
        // above the waterline.
        const int y = static_cast<int>(Hash(i, 2) * Hash(i, 3) * (kHorizon - 80));
        const float bright = 0.35f + 0.65f * Hash(i, 4);
        canvas.Blend(x, y, {0.9f, 0.92f, 1.0f}, bright);
    }
    // The moon with its glow.
    const float mx = 392, my = 92, radius = 26;
    for (int y = 0; y < kHorizon; ++y) {
        for (int x = 0; x < kPictureSize; ++x) {
            const float d = std::hypot(x + 0.5f - mx, y + 0.5f - my);
            // The comparison acts as a factor of 0 or 1 that keeps the glow off the disc. Outside,
            // it starts at 0.5 on the rim and falls to 0.18 forty pixels further out.
            canvas.Blend(x, y, {0.45f, 0.45f, 0.6f}, 0.5f * std::exp(-(d - radius) / 40.0f) * (d > radius));
            // Integer division gives each 6 by 6 block of pixels one shade, which makes the moon's
            // surface patchy.
            const float crater = Hash(x / 6, y / 6) * 0.08f;
            // Coverage ramps over one pixel at the rim and is 0 beyond it, which leaves the glow
            // and sky there as they were.
            canvas.Blend(x, y, {0.97f - crater, 0.95f - crater, 0.86f - crater}, std::clamp(radius + 0.5f - d, 0.0f, 1.0f));
        }
    }
}

// One row of buildings: dark blocks with lit windows; far rows are smaller and bluer.
void DrawSkyline(Canvas& canvas, uint32_t seed, int baseY, int minHeight, int maxHeight, const Colour& wall,
                 float windowChance, float windowBrightness)
{
    // Starts up to 30 pixels left of the picture so that the first building can be cut by the
    // edge; blocks can also run past the right edge.
    int x = -static_cast<int>(Hash(seed, 0) * 30);
    for (int b = 0; x < kPictureSize; ++b) {
        // Each building uses inputs b * 7 + 1 to b * 7 + 4, so its width, height, spire and gap
        // draws never share an input with another building's. Widths run from 22 to 68.
        const int width = 22 + static_cast<int>(Hash(seed, b * 7 + 1) * 46);
        const int height = minHeight + static_cast<int>(Hash(seed, b * 7 + 2) * (maxHeight - minHeight));
        const int top = baseY - height;
        const bool spire = Hash(seed, b * 7 + 3) > 0.82f;
        for (int y = top; y < baseY; ++y) {
            for (int px = x; px < x + width; ++px) canvas.Blend(px, y, wall, 1.0f);
        }
        if (spire) {
            const int cx = x + width / 2;
            for (int y = top - 26; y < top; ++y) {
                // The spire widens downward: half is 1 at the tip and 4 in the last row above the
                // roof, or 3 to 9 pixels across.
                const int half = std::max(1, (y - (top - 26)) / 6);
                for (int px = cx - half; px <= cx + half; ++px) canvas.Blend(px, y, wall, 1.0f);
            }
            canvas.Blend(cx, top - 27, {1.0f, 0.2f, 0.15f}, 1.0f);  // the warning light
        }
        // Windows are 3 by 4 pixels on a 7 by 8 grid, and the bounds keep them clear of the walls'
        // edges and the base.
        for (int wy = top + 5; wy + 4 < baseY - 3; wy += 8) {
            for (int wx = x + 4; wx + 3 < x + width - 3; wx += 7) {
                // windowChance is the rough share of lit windows, since a window is skipped when
                // its hash is above it.
                if (Hash(seed * 31 + wx, wy) > windowChance) continue;
                const float warmth = Hash(wx, wy * 3 + seed);
                // Squaring favours the warm colour: a hash of 0.5 moves only a quarter of the way
                // to the cool one.
                const Colour light = Mix({1.0f, 0.82f, 0.45f}, {0.75f, 0.85f, 1.0f}, warmth * warmth);
                for (int yy = wy; yy < wy + 4; ++yy) {
                    for (int xx = wx; xx < wx + 3; ++xx) canvas.Blend(xx, yy, light, windowBrightness);
                }
            }
        }
        x += width + static_cast<int>(Hash(seed, b * 7 + 4) * 6);
    }
}

// The water mirrors the town with rippling rows, darker and bluer the nearer they come.
void DrawWater(Canvas& canvas)
{
    for (int y = kHorizon; y < kPictureSize; ++y) {
        const int depth = y - kHorizon;
        // The reflection keeps 55% of the brightness at the waterline and about 20% in the bottom
        // row.
        const float fade = 0.55f - 0.35f * static_cast<float>(depth) / (kPictureSize - kHorizon);
        for (int x = 0; x < kPictureSize; ++x) {
            // The sideways shift grows with depth, from at most 1 pixel at the waterline to about
            // 9 at the bottom.
            const int ripple = static_cast<int>(std::lround(3.0f * std::sin(y * 0.9f + x * 0.05f) *
                                                            (0.3f + depth / 60.0f)));
            const int sx = std::clamp(x + ripple, 0, kPictureSize - 1);
            // Depth 0 mirrors row 351 and depth 159 mirrors row 192, so the source is always above
            // the water and never a row this loop has already written.
            const int sy = std::clamp(kHorizon - 1 - depth / 1, 0, kHorizon - 1);
            const float* src = canvas.Pixel(sx, sy);
            const Colour mirrored{src[0] * fade, src[1] * fade + 0.01f, src[2] * fade + 0.04f};
            canvas.Blend(x, y, mirrored, 1.0f);
        }
    }
    // The moon's path on the water.
    for (int y = kHorizon + 2; y < kPictureSize; y += 3) {
        // The path widens from 6.5 to 45.5 pixels either side of x = 392, which must match the
        // moon's mx in DrawSky.
        const float spread = 6.0f + (y - kHorizon) * 0.25f;
        for (int i = 0; i < 4; ++i) {
            const float x = 392 + (Hash(y, i) - 0.5f) * 2.0f * spread;
            const float length = 4 + Hash(y, i + 9) * 10;
            for (int px = static_cast<int>(x - length); px < static_cast<int>(x + length); ++px) {
                canvas.Blend(px, y, {0.9f, 0.88f, 0.75f}, 0.35f);
            }
        }
    }
}

// Half-size average: the picture is drawn at twice the size for smooth edges.
Canvas Downsample(const Canvas& big)
{
    // Each output pixel averages a 2 by 2 block, alpha included; with an odd size the last row or
    // column would be dropped.
    Canvas small(big.width / 2, big.height / 2);
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            float* out = small.Pixel(x, y);
            for (int c = 0; c < 4; ++c) {
                out[c] = 0.25f * (big.Pixel(2 * x, 2 * y)[c] + big.Pixel(2 * x + 1, 2 * y)[c] +
                                  big.Pixel(2 * x, 2 * y + 1)[c] + big.Pixel(2 * x + 1, 2 * y + 1)[c]);
            }
        }
    }
    return small;
}

Canvas DrawTownPicture()
{
    Canvas canvas(kPictureSize, kPictureSize);
    DrawSky(canvas);
    // Rows go from far to near, because each paints over the one behind. Nearer rows have a lower
    // base, darker walls and more and brighter windows. The water comes last so that it mirrors
    // them all.
    DrawSkyline(canvas, 11, kHorizon - 22, 40, 120, {0.07f, 0.08f, 0.16f}, 0.25f, 0.45f);
    DrawSkyline(canvas, 23, kHorizon - 8, 30, 190, {0.035f, 0.04f, 0.08f}, 0.35f, 0.8f);
    DrawSkyline(canvas, 37, kHorizon, 12, 70, {0.015f, 0.015f, 0.03f}, 0.45f, 1.0f);
    DrawWater(canvas);
    return canvas;
}

// "LOADING..." in segment letters on a soft dark panel, drawn at twice the size.
Canvas DrawLoadingLabel()
{
    Canvas big(512, 256);
    for (int y = 0; y < big.height; ++y) {
        for (int x = 0; x < big.width; ++x) {
            // dx and dy measure how far a pixel lies outside a 400 by 60 box centred on (256,
            // 150), and are 0 inside it. Alpha is 0.6 in the box and fades out over 36 pixels: 18
            // pixels beyond the edge it is 0.3.
            const float dx = std::max(0.0f, std::fabs(x + 0.5f - 256.0f) - 200.0f);
            const float dy = std::max(0.0f, std::fabs(y + 0.5f - 150.0f) - 30.0f);
            const float d = std::hypot(dx, dy);
            const float alpha = 0.6f * std::clamp(1.0f - d / 36.0f, 0.0f, 1.0f);
            float* p = big.Pixel(x, y);
            // The colour is set even where alpha is 0, so the averaging in Downsample brings no
            // other colour into the soft edge.
            p[0] = 0.01f;
            p[1] = 0.02f;
            p[2] = 0.06f;
            p[3] = alpha;
        }
    }
    std::vector<Stroke> strokes;
    const char* text = "LOADING...";
    // Seven letters at 46 and three dots at 20 advance x from 52 to 434, which keeps the text
    // about centred on the panel. A longer text needs new spacing.
    float x = 52.0f;
    for (const char* c = text; *c; ++c) {
        const bool dot = *c == '.';
        const std::vector<Stroke> letter = SegmentStrokes(*c, x, 124.0f, dot ? 8.0f : 30.0f, 52.0f);
        strokes.insert(strokes.end(), letter.begin(), letter.end());
        x += dot ? 20.0f : 46.0f;
    }
    // The blue pass goes down first so that the near-white one lands on top and leaves a coloured
    // fringe.
    DrawStrokes(big, strokes, 9.0f, {0.45f, 0.6f, 0.95f}, 0.45f);
    DrawStrokes(big, strokes, 4.5f, {0.95f, 0.97f, 1.0f}, 1.0f);
    return Downsample(big);
}

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 means wrong usage and 1 a failed write.
    if (argc != 2) {
        fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    Canvas clearCorner(1, 1);
    clearCorner.Fill({1, 1, 1}, 0.0f);
    // The first failed write skips the rest, and pictures already written stay in the folder.
    const bool ok = WriteJpeg(DrawTownPicture(), dir + "/loading_town.jpg", 90) &&
                    WriteTga(DrawLoadingLabel(), dir + "/loading_label.tga") &&
                    WriteTga(clearCorner, dir + "/loading_clear.tga");
    if (!ok) {
        fprintf(stderr, "make_loading_pictures: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
