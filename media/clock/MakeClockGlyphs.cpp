// Writes the 15 clock glyphs: 64x64 JPEG images, light segment strokes on black.
// Usage: make_clock_glyphs OUTPUT_DIR
#include <cstdio>
#include <string>

#include "Raster.h"
#include "SegmentFont.h"

namespace {

// Ties a character to its output file. A character that the segment font lacks would give a plain
// black image, as it has no strokes.
struct Glyph {
    char c;
    const char* fileName;
};

const Glyph kGlyphs[] = {
    {'0', "digit_0.jpg"}, {'1', "digit_1.jpg"}, {'2', "digit_2.jpg"}, {'3', "digit_3.jpg"},
    {'4', "digit_4.jpg"}, {'5', "digit_5.jpg"}, {'6', "digit_6.jpg"}, {'7', "digit_7.jpg"},
    {'8', "digit_8.jpg"}, {'9', "digit_9.jpg"}, {':', "digit_ddot.jpg"}, {'.', "digit_dot.jpg"},
    {'A', "digit_A.jpg"}, {'M', "digit_M.jpg"}, {'P', "digit_P.jpg"},
};

constexpr int kGlyphSize = 64;

} // namespace

int main(int argc, char** argv)
{
    // Exit code 2 means wrong arguments, 1 a file that could not be written.
    if (argc != 2) {
        fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    for (const Glyph& glyph : kGlyphs) {
        Canvas canvas(kGlyphSize, kGlyphSize);
        canvas.Fill({0, 0, 0}, 1.0f);
        // The box spans x 19 to 45 and y 9 to 55, centred in the 64-pixel image with room for the
        // halo around it.
        const std::vector<Stroke> strokes = SegmentStrokes(glyph.c, 19.0f, 9.0f, 26.0f, 46.0f);
        // A dot is a stroke of no length, so the half width is its whole radius; dots get a larger
        // one.
        const bool dots = glyph.c == ':' || glyph.c == '.';
        // A faint halo first, then the bright core of the strokes.
        DrawStrokes(canvas, strokes, dots ? 6.5f : 5.5f, {0.55f, 0.62f, 0.7f}, 0.35f);
        // At strength 1 the core replaces the halo under it, which stays visible only as a rim.
        DrawStrokes(canvas, strokes, dots ? 4.0f : 3.0f, {0.96f, 0.97f, 1.0f}, 1.0f);
        const std::string path = dir + "/" + glyph.fileName;
        if (!WriteJpeg(canvas, path, 92)) {
            fprintf(stderr, "make_clock_glyphs: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
