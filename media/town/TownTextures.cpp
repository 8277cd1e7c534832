/*
 * Paints the town's textures in code and writes them as JPEG, TGA and animated list files.
 * MakeTownTextures drives everything: each picture is filled on a Canvas, mostly by Paint calling
 * a shading function per pixel, and then goes to a Writer that saves it, records its member name
 * and remembers failures. Patterns are built from Hash and Noise with fixed seeds, and the window
 * atlases from TownRandom, so no outside state affects the pictures. Facade and WindowAtlas share
 * one window rectangle, which lets the lit cells fit the painted glass.
 */
#include "TownTextures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>

#include "TownRandom.h"
#include "base/WholeFile.h"
#include "media/clock/Raster.h"

namespace {

constexpr int kJpegQuality = 88;

// Smooth value noise in [0, 1] with a period of `period` cells, so tiles wrap seamlessly.
float Hash(int x, int y, uint32_t seed)
{
    // Unsigned arithmetic wraps by definition, so overflow here is intended and negative
    // coordinates are allowed. The low 24 bits divided by 16777215 give a value from 0 to 1 with
    // both ends included.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFFF) / 16777215.0f;
}

float Noise(float x, float y, int period, uint32_t seed)
{
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    // The smoothed fractions have zero slope at cell borders, which hides the grid that plain
    // linear blending would show.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    // Adding period after the first remainder brings negative cells into range: with period 8,
    // cell -1 becomes 7 and cell 8 becomes 0. The right edge of a tile thus blends toward the
    // values at its left edge.
    auto at = [&](int ix, int iy) { return Hash(((ix % period) + period) % period, ((iy % period) + period) % period, seed); };
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Two octaves of noise over the unit square (u, v in [0, 1)), wrapping.
float Grain(float u, float v, int cells, uint32_t seed)
{
    // Each octave has a period equal to its own cell count across the tile, so both wrap at 1. The
    // weights add up to 1, which keeps the result in [0, 1].
    return 0.65f * Noise(u * cells, v * cells, cells, seed) + 0.35f * Noise(u * cells * 4, v * cells * 4, cells * 4, seed + 7);
}

// Neither Mix nor Scale clamps, so a channel can leave the range 0 to 1 when t or s is above 1.
Colour Mix(Colour a, Colour b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Colour Scale(Colour a, float s) { return {a.r * s, a.g * s, a.b * s}; }

void Put(Canvas& c, int x, int y, Colour colour, float alpha = 1.0f)
{
    float* p = c.Pixel(x, y);
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = alpha;
}

// Paints every pixel from its texture coordinates (pixel centres).
void Paint(Canvas& c, const std::function<Colour(float u, float v)>& shade)
{
    // The half-pixel offset keeps u and v strictly between 0 and 1: across 256 pixels they run
    // from 0.002 to 0.998. A cast such as u * 6 in MakeSigns therefore stays within 0 to 5.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) Put(c, x, y, shade((x + 0.5f) / c.width, (y + 0.5f) / c.height));
}

// Saves files into one directory and lists them for the caller. A failed write does not stop the
// run: it clears ok, which stays false from then on, so one check at the end covers every file.
// The members list is held by reference and must outlive the Writer.
class Writer {
public:
    Writer(const std::string& dir, std::vector<std::string>& members) : dir(dir), members(members) {}
    bool Jpeg(const char* name, const Canvas& c) { return Done(name, WriteJpeg(c, dir + "/" + name, kJpegQuality)); }
    bool Tga(const char* name, const Canvas& c) { return Done(name, WriteTga(c, dir + "/" + name)); }
    bool Text(const std::string& name, const std::string& text)
    {
        return Done(name, WriteWholeFile((dir + "/" + name).c_str(), text.data(), text.size()));
    }
    bool ok = true;

private:
    bool Done(const std::string& name, bool written)
    {
        if (!written) std::fprintf(stderr, "cannot write texture %s\n", name.c_str());
        ok = ok && written;
        // Added even when the write failed, so the list is complete only as a list of names; ok
        // tells whether the files exist.
        members.push_back("Texture/" + name);
        return written;
    }
    std::string dir;
    std::vector<std::string>& members;
};

// Where the window sits in a bay cell (u across, v down); shared by facades and atlases.
constexpr float kWinU0 = 0.28f, kWinU1 = 0.72f, kWinV0 = 0.22f, kWinV1 = 0.80f;
// Half-open on both axes. In a facade bay of 128 pixels the window covers about pixels 36 to 91,
// and in an atlas cell it takes the same share, so moving these limits moves both together.
bool InWindow(float u, float v) { return u >= kWinU0 && u < kWinU1 && v >= kWinV0 && v < kWinV1; }

// Channels run from 0 to 1. Besides its use in single patterns, trim tints the window surround in
// all of them.
struct FacadeStyle {
    Colour wall;
    Colour trim;
    int pattern; // 0 brick, 1 plaster with shutters, 2 ashlar, 3 panels, 4 plaster with balcony, 5 boards
};

// One facade tile: two bays by one floor.
Canvas Facade(const FacadeStyle& style, uint32_t seed)
{
    Canvas c(256, 128);
    // The layers are painted in order and later ones win: wall pattern, additions of single
    // patterns, window surround, then glass. The last two return at once, so nothing of the wall
    // shows through them.
    Paint(c, [&](float u, float v) {
        // Position within the bay: u = 0.6 lies in the second bay at 0.2. The window tests use bu,
        // while the wall patterns mostly use u and run on across both bays.
        const float bu = std::fmod(u * 2.0f, 1.0f);
        const float grain = Grain(u, v, 8, seed);
        Colour wall = Scale(style.wall, 0.85f + 0.3f * grain);
        switch (style.pattern) {
        case 0: { // brick courses with mortar
            // A course is 4 pixels high with pixel centres at 0.125, 0.375, 0.625 and 0.875, so
            // the limit 0.14 gives a joint of one pixel. Every other course is shifted by half a
            // brick, and the even number of courses keeps this bond when the tile repeats upward.
            const float row = v * 32.0f;
            const float col = u * 16.0f + (static_cast<int>(row) % 2) * 0.5f;
            if (std::fmod(row, 1.0f) < 0.14f || std::fmod(col, 1.0f) < 0.06f) wall = {0.62f, 0.58f, 0.52f};
            else wall = Scale(wall, 0.8f + 0.4f * Hash(static_cast<int>(col), static_cast<int>(row), seed));
            break;
        }
        case 2: { // ashlar blocks and a cornice band at the floor's top
            const float row = v * 6.0f, col = u * 6.0f + (static_cast<int>(row) % 2) * 0.5f;
            if (std::fmod(row, 1.0f) < 0.04f || std::fmod(col, 1.0f) < 0.02f) wall = Scale(wall, 0.7f);
            if (v < 0.08f) wall = Scale(style.trim, 0.9f + 0.2f * grain);
            break;
        }
        case 3: // dark panels with a bright seam between floors
            // v runs downward, so the seam lies at the bottom of the floor. The bay joint is
            // applied after it and darkens the seam as well.
            if (v > 0.9f) wall = style.trim;
            if (std::fmod(bu, 1.0f) < 0.03f) wall = Scale(wall, 0.7f);
            break;
        case 5: // painted boards
            if (std::fmod(v * 24.0f, 1.0f) < 0.12f) wall = Scale(wall, 0.75f);
            break;
        default:
            break;
        }
        // The left shutter spans 0.14 to 0.26 of the bay, and the surround painted later covers it
        // from 0.24 on, so no wall shows between the two.
        const bool shutter = style.pattern == 1 && v >= kWinV0 && v < kWinV1 &&
                             ((bu >= kWinU0 - 0.14f && bu < kWinU0 - 0.02f) || (bu >= kWinU1 + 0.02f && bu < kWinU1 + 0.14f));
        if (shutter) wall = std::fmod(v * 20.0f, 1.0f) < 0.3f ? Scale(style.trim, 0.7f) : style.trim;
        if (style.pattern == 4 && v >= 0.74f && v < 0.84f && bu >= kWinU0 - 0.08f && bu < kWinU1 + 0.08f)
            wall = std::fmod(bu * 30.0f, 1.0f) < 0.35f || v < 0.76f ? Colour{0.12f, 0.12f, 0.12f} : wall;
        // Lintel and sill round the window.
        const bool frame = bu >= kWinU0 - 0.04f && bu < kWinU1 + 0.04f && v >= kWinV0 - 0.05f && v < kWinV1 + 0.04f;
        if (frame && !InWindow(bu, v)) return Mix(style.trim, Colour{0.9f, 0.88f, 0.82f}, 0.3f);
        if (InWindow(bu, v)) {
            // Glass with curtains: light enough for a lit window to glow through the light map.
            const float wu = (bu - kWinU0) / (kWinU1 - kWinU0), wv = (v - kWinV0) / (kWinV1 - kWinV0);
            // The glazing bars: one upright in the middle and one crossbar a little above it, at
            // 0.42 of the window height.
            if (std::fabs(wu - 0.5f) < 0.035f || std::fabs(wv - 0.42f) < 0.03f) return Colour{0.35f, 0.33f, 0.3f};
            // The outer 18 percent on either side is the drawn curtain and a little brighter than
            // the middle.
            const float curtain = std::fabs(wu - 0.5f) > 0.32f ? 0.82f : 0.72f;
            return Colour{curtain, curtain * 0.95f, curtain * 0.86f};
        }
        return wall;
    });
    return c;
}

// A light-map atlas of window cells: each cell one bay of one floor. Row 15 holds shop fronts.
Canvas WindowAtlas(Colour wallLow, Colour wallHigh, float litChance, uint32_t seed)
{
    constexpr int kSize = 512;
    // kAtlasCells must divide 512 evenly. With 16 cells each is 32 pixels wide; a remainder would
    // push row and col past the end of light.
    const int cell = kSize / tex::kAtlasCells;
    Canvas c(kSize, kSize);
    TownRandom random(seed);
    // The light of every cell is settled before any pixel is painted, because all pixels of a cell
    // must share one colour.
    std::vector<Colour> light(tex::kAtlasCells * tex::kAtlasCells);
    for (int row = 0; row < tex::kAtlasCells; ++row)
        for (int col = 0; col < tex::kAtlasCells; ++col) {
            const bool shop = row == tex::kAtlasCells - 1;
            // A lit cell draws two more numbers than a dark one. Changing litChance therefore
            // shifts the sequence and alters the cells that follow, not just those near the limit.
            const float roll = random.Unit();
            Colour lit = {0.06f, 0.07f, 0.1f};
            if (roll < (shop ? 0.8f : litChance)) {
                const int kind = random.Below(10);
                // Of ten equal chances, five give the first warm tone, three a deeper one, one a
                // pale white and one a cold blue.
                lit = kind < 5 ? Colour{1.0f, 0.82f, 0.52f} : kind < 8 ? Colour{1.0f, 0.7f, 0.38f}
                                 : kind < 9 ? Colour{0.92f, 0.9f, 0.78f} : Colour{0.5f, 0.62f, 0.95f};
                lit = Scale(lit, random.Range(0.8f, 1.0f));
            }
            light[static_cast<size_t>(row * tex::kAtlasCells + col)] = lit;
        }
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int row = y / cell, col = x / cell;
            const float u = (x % cell + 0.5f) / cell, v = (y % cell + 0.5f) / cell;
            const float height = (row + v) / tex::kAtlasCells; // 1 at street level
            // The cube keeps the street glow low on the wall: halfway up, height is 0.5 and
            // wallLow has a share of just 0.125.
            Colour wall = Mix(wallHigh, wallLow, height * height * height);
            wall = Scale(wall, 0.92f + 0.16f * Noise(x / 16.0f, y / 16.0f, kSize / 16, seed));
            const Colour lit = light[static_cast<size_t>(row * tex::kAtlasCells + col)];
            if (InWindow(u, v)) {
                const float wv = (v - kWinV0) / (kWinV1 - kWinV0);
                // The red channel tells lit from dark: a dark cell has 0.06, while the dimmest lit
                // one, blue at 0.8, still has 0.4. Any new light colour must keep to this gap. Lit
                // windows brighten slightly toward the sill.
                Put(c, x, y, lit.r > 0.2f ? Scale(lit, 0.85f + 0.15f * wv) : lit);
            } else {
                // Lit windows spill a little light on the wall round them.
                const float du = std::max({kWinU0 - u, u - kWinU1, 0.0f}), dv = std::max({kWinV0 - v, v - kWinV1, 0.0f});
                // The spill is 0.35 at the window edge, about 0.14 at a distance of 0.1 and below
                // 0.01 at the cell border. It is worked out for the pixel's own cell alone, so it
                // has to fade out before the border or a seam would show.
                const float spill = lit.r > 0.2f ? std::exp(-(du * du + dv * dv) * 90.0f) * 0.35f : 0.0f;
                Put(c, x, y, Mix(wall, lit, spill));
            }
        }
    return c;
}

// Warm pools of lamp light on a dim ground; lamps given in texture coordinates with radii
// (ru, rv) in the same units.
Canvas LampPools(int width, int height, Colour base, const std::vector<std::array<float, 4>>& lamps, uint32_t seed)
{
    Canvas c(width, height);
    Paint(c, [&](float u, float v) {
        Colour colour = Scale(base, 0.9f + 0.2f * Grain(u, v, 4, seed));
        for (const auto& lamp : lamps)
            for (int wrap = -1; wrap <= 1; ++wrap) {
                // Each lamp is also tried one tile to the left and right, so a pool that crosses
                // the u edge goes on at the other side. There is no such wrap in v.
                const float du = (u - lamp[0] - wrap) / lamp[2], dv = (v - lamp[1]) / lamp[3];
                const float d2 = du * du + dv * dv;
                // The share of lamp colour is 0.9 at the centre and about 0.1 at one radius.
                // Mixing toward the lamp colour, rather than adding, keeps overlapping pools from
                // growing brighter than the lamp.
                colour = Mix(colour, Colour{0.95f, 0.74f, 0.46f}, std::exp(-d2 * 2.2f) * 0.9f);
            }
        return colour;
    });
    return c;
}

Canvas Uniform(int size, Colour colour, float variation, uint32_t seed)
{
    Canvas c(size, size);
    Paint(c, [&](float u, float v) { return Scale(colour, 1.0f - variation + 2 * variation * Grain(u, v, 4, seed)); });
    return c;
}

// Neon letters from strokes on a dark board; `on` picks which letters are lit.
Canvas NeonSign(const std::vector<std::vector<Stroke>>& letters, Colour neon, Colour board, const std::vector<bool>& on)
{
    Canvas c(256, 128);
    c.Fill(board, 1.0f);
    std::vector<Stroke> border = {{6, 6, 250, 6}, {250, 6, 250, 122}, {250, 122, 6, 122}, {6, 122, 6, 6}};
    DrawStrokes(c, border, 2.5f, Scale(neon, 0.6f), 1.0f);
    for (size_t i = 0; i < letters.size(); ++i) {
        // The broad, dim glow must come before the narrow bright stroke, or it would cover it. An
        // unlit letter gets no glow and keeps a quarter of its colour, so the tube can still be
        // made out. on needs an entry for each letter.
        if (on[i]) DrawStrokes(c, letters[i], 9.0f, Mix(neon, board, 0.55f), 0.7f);
        DrawStrokes(c, letters[i], 4.0f, on[i] ? Mix(neon, Colour{1, 1, 1}, 0.35f) : Scale(neon, 0.25f), 1.0f);
    }
    return c;
}

// Letters in a 40 x 70 box with its top-left corner at (x, y).
std::vector<Stroke> Letter(char l, float x, float y)
{
    const float w = 36, h = 64;
    // Strokes are given as fractions of the letter's width and height: with x = 32, a value of 0.5
    // for a lands at 50.
    auto s = [&](float a, float b, float c2, float d) { return Stroke{x + a * w, y + b * h, x + c2 * w, y + d * h}; };
    switch (l) {
    case 'C': return {s(1, 0, 0, 0), s(0, 0, 0, 1), s(0, 1, 1, 1)};
    case 'A': return {s(0, 1, 0.5f, 0), s(0.5f, 0, 1, 1), s(0.25f, 0.55f, 0.75f, 0.55f)};
    case 'F': return {s(0, 0, 0, 1), s(0, 0, 1, 0), s(0, 0.5f, 0.75f, 0.5f)};
    case 'E': return {s(0, 0, 0, 1), s(0, 0, 1, 0), s(0, 0.5f, 0.75f, 0.5f), s(0, 1, 1, 1)};
    case 'H': return {s(0, 0, 0, 1), s(1, 0, 1, 1), s(0, 0.5f, 1, 0.5f)};
    case 'O': return {s(0, 0, 1, 0), s(1, 0, 1, 1), s(1, 1, 0, 1), s(0, 1, 0, 0)};
    case 'T': return {s(0, 0, 1, 0), s(0.5f, 0, 0.5f, 1)};
    case 'L': return {s(0, 0, 0, 1), s(0, 1, 1, 1)};
    // An unknown character has no strokes but still takes up its place, so the spacing and the
    // indices of on remain right.
    default: return {};
    }
}

std::vector<std::vector<Stroke>> Word(const char* word, float spacing)
{
    std::vector<std::vector<Stroke>> letters;
    const int n = static_cast<int>(std::string(word).size());
    // Centres the word on the 256 pixel board, leaving out the gap after the last letter. CAFE at
    // spacing 52 is 208 - 16 = 192 wide and starts at 32, so 32 pixels are left on the right too.
    // The 36 must match the width in Letter.
    const float x0 = 128 - (n * spacing - (spacing - 36)) / 2;
    for (int i = 0; i < n; ++i) letters.push_back(Letter(word[i], x0 + i * spacing, 32));
    return letters;
}

// An animated list: frame images with durations in 100 ms units, CR LF after every line.
std::string IflText(const std::vector<std::pair<std::string, int>>& frames)
{
    // Names are written as given, without a folder, and must match the image files written beside
    // the list.
    std::string text;
    for (const auto& frame : frames) text += frame.first + " " + std::to_string(frame.second) + "\r\n";
    return text;
}

void MakeSigns(Writer& out)
{
    const auto cafe = Word("CAFE", 52);
    const Colour pink = {1.0f, 0.3f, 0.6f}, board = {0.05f, 0.04f, 0.08f};
    out.Jpeg("signcafe1.jpg", NeonSign(cafe, pink, board, {true, true, true, true}));
    out.Jpeg("signcafe2.jpg", NeonSign(cafe, pink, board, {true, true, false, true}));
    out.Jpeg("signcafe3.jpg", NeonSign(cafe, pink, board, {false, false, false, false}));
    // The flicker reuses three images in six entries. One pass lasts 50 units or 5 seconds,
    // against 29 units for the hotel sign, so the two do not flicker in step.
    out.Text(tex::kSignA, IflText({{"signcafe1.jpg", 20}, {"signcafe2.jpg", 2}, {"signcafe1.jpg", 9},
                                   {"signcafe3.jpg", 2}, {"signcafe1.jpg", 14}, {"signcafe2.jpg", 3}}));
    const auto hotel = Word("HOTEL", 44);
    const Colour cyan = {0.3f, 0.85f, 1.0f};
    out.Jpeg("signhotel1.jpg", NeonSign(hotel, cyan, board, {true, true, true, true, true}));
    out.Jpeg("signhotel2.jpg", NeonSign(hotel, cyan, board, {true, false, true, true, true}));
    out.Text(tex::kSignB, IflText({{"signhotel1.jpg", 18}, {"signhotel2.jpg", 3}, {"signhotel1.jpg", 6}, {"signhotel2.jpg", 2}}));
    // The turning advertising drum: bands of colour that change in turn.
    const Colour bands[3][3] = {{{1.0f, 0.6f, 0.2f}, {0.2f, 0.5f, 1.0f}, {0.95f, 0.95f, 0.9f}},
                                {{0.2f, 1.0f, 0.5f}, {1.0f, 0.3f, 0.4f}, {0.95f, 0.95f, 0.9f}},
                                {{0.9f, 0.9f, 0.3f}, {0.6f, 0.3f, 1.0f}, {0.95f, 0.95f, 0.9f}}};
    std::vector<std::pair<std::string, int>> frames;
    for (int f = 0; f < 3; ++f) {
        Canvas c(256, 128);
        Paint(c, [&](float u, float v) {
            // Six bands round the drum, so each set of three colours appears twice. Every frame
            // has its own set, and the step from one list entry to the next changes the colours.
            const int band = static_cast<int>(u * 6) % 3;
            Colour colour = bands[f][band];
            if (v < 0.12f || v > 0.88f) colour = {0.1f, 0.1f, 0.12f};
            else if (std::fabs(v - 0.5f) < 0.08f && std::fmod(u * 24, 1.0f) < 0.6f) colour = Scale(colour, 0.3f);
            return colour;
        });
        const std::string name = "signdrum" + std::to_string(f + 1) + ".jpg";
        out.Jpeg(name.c_str(), c);
        frames.push_back({name, 8});
    }
    out.Text(tex::kSignDrum, IflText(frames));
}

} // namespace

bool MakeTownTextures(const std::string& dir, std::vector<std::string>& members)
{
    Writer out(dir, members);
    // Entry i is written under the name tex::kFacades[i] with its own seed, so the order here
    // decides which file gets which pattern.
    const FacadeStyle styles[tex::kFacadeCount] = {
        {{0.55f, 0.25f, 0.18f}, {0.85f, 0.82f, 0.75f}, 0}, {{0.86f, 0.8f, 0.66f}, {0.22f, 0.38f, 0.28f}, 1},
        {{0.6f, 0.6f, 0.58f}, {0.75f, 0.74f, 0.7f}, 2},    {{0.2f, 0.22f, 0.26f}, {0.55f, 0.58f, 0.62f}, 3},
        {{0.78f, 0.56f, 0.3f}, {0.9f, 0.86f, 0.78f}, 4},   {{0.4f, 0.5f, 0.6f}, {0.88f, 0.88f, 0.85f}, 5}};
    for (int i = 0; i < tex::kFacadeCount; ++i) out.Jpeg(tex::kFacades[i], Facade(styles[i], 11u + i));
    // The front atlas has more lit windows and a brighter lower wall than the side atlas. Separate
    // seeds keep the two from showing the same windows.
    out.Jpeg(tex::kLightFront, WindowAtlas({0.42f, 0.33f, 0.24f}, {0.15f, 0.17f, 0.24f}, 0.5f, 101));
    out.Jpeg(tex::kLightSide, WindowAtlas({0.26f, 0.22f, 0.2f}, {0.1f, 0.11f, 0.17f}, 0.35f, 202));
    out.Jpeg(tex::kLightWall, Uniform(64, {0.14f, 0.15f, 0.22f}, 0.08f, 3));
    out.Jpeg(tex::kLightRoof, Uniform(128, {0.17f, 0.19f, 0.28f}, 0.12f, 4));
    out.Jpeg(tex::kLightGround, Uniform(128, {0.16f, 0.17f, 0.23f}, 0.1f, 5));
    // Variation 0 cancels the grain, which leaves an even 0.5 in all channels.
    out.Jpeg(tex::kLightFull, Uniform(16, {0.5f, 0.5f, 0.5f}, 0.0f, 6));
    // One lamp spacing of street: lamps on alternate pavements (v 0.08 and 0.92).
    out.Jpeg(tex::kLightStreet, LampPools(256, 256, {0.14f, 0.15f, 0.21f},
                                          {{0.25f, 0.08f, 0.28f, 0.45f}, {0.75f, 0.92f, 0.28f, 0.45f}}, 7));
    out.Jpeg(tex::kLightSquare, LampPools(256, 256, {0.15f, 0.15f, 0.21f}, {{0.5f, 0.5f, 0.3f, 0.3f}}, 8));
    Canvas quay(64, 256);
    // The square root makes the light drop quickly below the top edge: at v = 0.25 the mix is
    // already halfway to the dark colour.
    Paint(quay, [](float, float v) { return Mix(Colour{0.55f, 0.45f, 0.33f}, Colour{0.12f, 0.14f, 0.2f}, std::sqrt(v)); });
    out.Jpeg(tex::kLightQuay, quay);
    Canvas fountainLight(16, 128);
    // The square does the reverse and keeps most of the height dark: halfway down just a quarter
    // of the brighter colour is mixed in.
    Paint(fountainLight, [](float, float v) { return Mix(Colour{0.2f, 0.22f, 0.3f}, Colour{0.55f, 0.52f, 0.45f}, v * v); });
    out.Jpeg(tex::kLightFountain, fountainLight);

    Canvas tiles(256, 256);
    Paint(tiles, [](float u, float v) {
        const float row = v * 16, col = u * 8 + (static_cast<int>(row) % 2) * 0.5f;
        // Each row darkens downward by up to 0.3 and then jumps back to bright at the next, which
        // reads as overlapping tiles. The hash gives each tile its own tone; the factor ranges
        // from 0.45 to 1.1.
        const float shade = 0.75f + 0.35f * Hash(static_cast<int>(col), static_cast<int>(row), 41) - 0.3f * std::fmod(row, 1.0f);
        return Scale(Colour{0.55f, 0.24f, 0.16f}, shade);
    });
    out.Jpeg(tex::kRoofTiles, tiles);
    Canvas slate(256, 256);
    Paint(slate, [](float u, float v) {
        const float row = v * 20, col = u * 10 + (static_cast<int>(row) % 2) * 0.5f;
        const float shade = 0.8f + 0.3f * Hash(static_cast<int>(col), static_cast<int>(row), 43) - 0.25f * std::fmod(row, 1.0f);
        return Scale(Colour{0.3f, 0.33f, 0.38f}, shade);
    });
    out.Jpeg(tex::kRoofSlate, slate);
    Canvas flat(256, 256);
    Paint(flat, [](float u, float v) { return Scale(Colour{0.3f, 0.3f, 0.3f}, 0.7f + 0.6f * Grain(u, v, 16, 44)); });
    out.Jpeg(tex::kRoofFlat, flat);

    Canvas street(256, 256);
    Paint(street, [](float u, float v) {
        const float grain = Grain(u, v, 16, 51);
        // The pavements take a sixth of the width on each side, which puts the lamps of
        // kLightStreet, at v 0.08 and 0.92, near their middle. A change to this share needs a
        // change there.
        if (v < 1.0f / 6 || v > 5.0f / 6) { // pavement slabs and the kerb
            // Runs from 0 at the outer edge to 1 at the roadway on both sides, so v = 0.1 and v =
            // 0.9 both give 0.6 and the kerb lies beyond 0.9.
            const float across = v < 0.5f ? v * 6 : (1 - v) * 6;
            if (across > 0.9f) return Colour{0.62f, 0.6f, 0.56f};
            const bool joint = std::fmod(u * 8, 1.0f) < 0.04f || std::fmod(across * 2, 1.0f) < 0.06f;
            return Scale(Colour{0.5f, 0.49f, 0.47f}, (joint ? 0.7f : 0.9f) + 0.2f * grain);
        }
        Colour asphalt = Scale(Colour{0.24f, 0.24f, 0.25f}, 0.8f + 0.4f * grain);
        if (std::fabs(v - 0.5f) < 0.008f && std::fmod(u * 4, 1.0f) < 0.5f) asphalt = {0.8f, 0.78f, 0.7f};
        return asphalt;
    });
    out.Jpeg(tex::kStreet, street);
    Canvas crossing(256, 256);
    Paint(crossing, [](float u, float v) {
        Colour asphalt = Scale(Colour{0.24f, 0.24f, 0.25f}, 0.8f + 0.4f * Grain(u, v, 16, 52));
        const bool band = u < 0.12f || u > 0.88f;
        // The bars alternate along v, and the limits 0.15 and 0.85 leave seven of them in each
        // band.
        if (band && v > 0.15f && v < 0.85f && std::fmod(v * 10, 1.0f) < 0.5f) asphalt = {0.75f, 0.74f, 0.7f};
        return asphalt;
    });
    out.Jpeg(tex::kCrossing, crossing);
    Canvas paving(256, 256);
    Paint(paving, [](float u, float v) {
        const float a = u * 8, b = v * 8;
        const bool joint = std::fmod(a, 1.0f) < 0.05f || std::fmod(b, 1.0f) < 0.05f;
        // Alternates the stones like a chessboard. Eight stones each way, an even number, keep the
        // pattern unbroken where the tile repeats.
        const bool ring = (static_cast<int>(a) + static_cast<int>(b)) % 2 == 0;
        Colour stone = ring ? Colour{0.6f, 0.56f, 0.5f} : Colour{0.5f, 0.48f, 0.46f};
        return Scale(stone, (joint ? 0.6f : 0.85f) + 0.25f * Grain(u, v, 16, 53));
    });
    out.Jpeg(tex::kPaving, paving);
    out.Jpeg(tex::kCourtyard, Uniform(256, {0.36f, 0.34f, 0.3f}, 0.2f, 54));
    Canvas grass(256, 256);
    Paint(grass, [](float u, float v) { return Scale(Colour{0.18f, 0.3f, 0.14f}, 0.7f + 0.6f * Grain(u, v, 16, 55)); });
    out.Jpeg(tex::kGrass, grass);
    Canvas quayStone(256, 256);
    Paint(quayStone, [](float u, float v) {
        const float row = v * 8, col = u * 4 + (static_cast<int>(row) % 2) * 0.5f;
        const bool joint = std::fmod(row, 1.0f) < 0.06f || std::fmod(col, 1.0f) < 0.03f;
        return Scale(Colour{0.55f, 0.52f, 0.46f}, (joint ? 0.55f : 0.8f) + 0.3f * Hash(static_cast<int>(col), static_cast<int>(row), 56));
    });
    out.Jpeg(tex::kQuayStone, quayStone);
    Canvas marble(256, 256);
    Paint(marble, [](float u, float v) {
        // The absolute sine repeats with every whole step of its argument, giving six veins per
        // tile that meet again at the edge. The grain shifts them sideways by up to three steps,
        // so they wander.
        const float vein = std::fabs(std::sin((u * 6 + Grain(u, v, 4, 57) * 3) * 3.14159f));
        return Scale(Colour{0.66f, 0.63f, 0.58f}, 0.8f + 0.2f * vein);
    });
    out.Jpeg(tex::kFountainStone, marble);
    out.Jpeg(tex::kMetal, Uniform(64, {0.16f, 0.22f, 0.18f}, 0.1f, 58));
    out.Jpeg(tex::kLampGlass, Uniform(64, {1.0f, 0.9f, 0.62f}, 0.03f, 59));
    Canvas glow(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float dx = (x + 0.5f) / 64 - 1, dy = (y + 0.5f) / 64 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // The colour is the same in every pixel and just the alpha falls off, so filtering
            // brings in no dark rim. Subtracting 0.03 and clamping makes the alpha exactly zero
            // from a radius of about 0.77, which keeps the square outline from showing.
            Put(glow, x, y, {1.0f, 0.85f, 0.55f}, std::clamp(std::exp(-r * r * 6.0f) * 1.1f - 0.03f, 0.0f, 1.0f));
        }
    // Written as TGA because the alpha must be kept, which JPEG cannot do; the same holds for the
    // sail.
    out.Tga(tex::kGlow, glow);
    Canvas wood(256, 256);
    Paint(wood, [](float u, float v) {
        // Noise cells of 64 by 4 pixels stretch the streaks along u.
        const float streak = Noise(u * 4, v * 64, 64, 61);
        return Scale(Colour{0.42f, 0.28f, 0.16f}, 0.7f + 0.5f * streak - (std::fmod(u * 8, 1.0f) < 0.03f ? 0.3f : 0.0f));
    });
    out.Jpeg(tex::kWood, wood);
    Canvas sail(128, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 128; ++x) {
            // The bars are opaque: 8 pixels at each side, a 7 pixel spar in the middle and 4
            // pixels of every 32 down the sail. The cloth between has alpha 0.85 and lets a little
            // through.
            const bool frame = x < 8 || x > 119 || y % 32 < 4 || (x > 60 && x < 68);
            Put(sail, x, y, frame ? Colour{0.4f, 0.3f, 0.2f} : Colour{0.9f, 0.86f, 0.76f}, frame ? 1.0f : 0.85f);
        }
    out.Tga(tex::kSail, sail);
    Canvas hull(256, 128);
    Paint(hull, [](float u, float v) {
        // The bands are tested from the top down and each returns, so the later tests need just
        // their lower limit: cabin to 0.3, red stripe to 0.36, then the dark hull.
        if (v < 0.3f) { // cabin with a row of portholes
            const float cu = std::fmod(u * 10, 1.0f);
            if (v > 0.08f && v < 0.22f && cu > 0.3f && cu < 0.7f) return Colour{1.0f, 0.86f, 0.55f};
            return Colour{0.85f, 0.84f, 0.8f};
        }
        if (v < 0.36f) return Colour{0.8f, 0.2f, 0.15f};
        return Scale(Colour{0.1f, 0.16f, 0.3f}, 0.8f + 0.3f * Grain(u, v, 8, 62));
    });
    out.Jpeg(tex::kHull, hull);
    out.Jpeg(tex::kRiverBed, Uniform(64, {0.1f, 0.2f, 0.3f}, 0.1f, 63));
    // The signs must be written before ok is read, so that a failure among them counts in the
    // result too.
    MakeSigns(out);
    return out.ok;
}
