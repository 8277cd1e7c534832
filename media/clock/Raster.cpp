/*
 * Paints strokes into a canvas of floating-point pixels and saves the canvas as JPEG or TGA.
 * DrawStrokes measures each pixel's distance to the nearest stroke, turns it into coverage and
 * hands that to Blend, which mixes the colour in. Values stay floats until a writer converts them
 * with ToByte, so repeated blending does not add rounding to bytes. Both writers go through the
 * canvas row by row from the top.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <jpeglib.h>

// Starts as transparent black. The cast comes first so that the size is computed in size_t rather
// than int.
Canvas::Canvas(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0.0f) {}

void Canvas::Blend(int x, int y, const Colour& colour, float coverage)
{
    // Pixels outside the canvas are ignored, so callers may draw across its edges.
    if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0.0f) return;
    coverage = std::min(coverage, 1.0f);
    float* p = Pixel(x, y);
    // Moves each channel part of the way to its target: 0.2 toward 1.0 at coverage 0.25 gives 0.4.
    // Alpha at coverage 0.5 goes 0, 0.5, 0.75 over two blends.
    p[0] += (colour.r - p[0]) * coverage;
    p[1] += (colour.g - p[1]) * coverage;
    p[2] += (colour.b - p[2]) * coverage;
    p[3] += (1.0f - p[3]) * coverage;
}

void Canvas::Fill(const Colour& colour, float alpha)
{
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = colour.r;
        rgba[i + 1] = colour.g;
        rgba[i + 2] = colour.b;
        rgba[i + 3] = alpha;
    }
}

float DistanceToStroke(const Stroke& s, float px, float py)
{
    const float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const float length2 = dx * dx + dy * dy;
    // Position of the closest point along the stroke, 0 at its start and 1 at its end. A stroke of
    // no length would divide by zero, so it uses its start point and acts as a dot.
    float t = length2 > 0.0f ? ((px - s.x0) * dx + (py - s.y0) * dy) / length2 : 0.0f;
    // Clamping makes the ends round: for a stroke from (0, 0) to (10, 0), the point (13, 4) has t
    // = 1.3, which becomes 1, and distance 5.
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = px - (s.x0 + t * dx), ey = py - (s.y0 + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

void DrawStrokes(Canvas& canvas, const std::vector<Stroke>& strokes, float halfWidth, const Colour& colour,
                 float strength)
{
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            // Far beyond any canvas distance, so an empty stroke list gives no coverage. Taking
            // the minimum first means one blend per pixel, however many strokes overlap there.
            float nearest = 1e9f;
            for (const Stroke& s : strokes) nearest = std::min(nearest, DistanceToStroke(s, x + 0.5f, y + 0.5f));
            // A one-pixel ramp centred on the edge: at half width 3, distances 2.5, 3 and 3.5 give
            // 1, 0.5 and 0.
            const float coverage = std::clamp(halfWidth + 0.5f - nearest, 0.0f, 1.0f);
            canvas.Blend(x, y, colour, coverage * strength);
        }
    }
}

static uint8_t ToByte(float value)
{
    // Clamps before scaling, so out-of-range values cannot wrap around; 0.5 becomes 128.
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

bool WriteJpeg(const Canvas& canvas, const std::string& path, int quality)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // Must be set before jpeg_create_compress, which may already report errors through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(canvas.width);
    info.image_height = static_cast<JDIMENSION>(canvas.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs the input colour space set above, and must precede jpeg_set_quality because it resets
    // the quality tables.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(canvas.width) * 3);
    // The library advances next_scanline with each row written, so it serves as the loop counter.
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < canvas.width; ++x) {
            const float* p = canvas.Pixel(x, y);
            for (int c = 0; c < 3; ++c) row[static_cast<size_t>(x) * 3 + c] = ToByte(p[c]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return fclose(file) == 0;
}

bool WriteTga(const Canvas& canvas, const std::string& path)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    uint8_t header[18] = {};
    header[2] = 2;  // uncompressed true colour
    // Sizes are 16-bit, low byte first: a width of 300 is stored as 44, 1.
    header[12] = static_cast<uint8_t>(canvas.width & 0xFF);
    header[13] = static_cast<uint8_t>(canvas.width >> 8);
    header[14] = static_cast<uint8_t>(canvas.height & 0xFF);
    header[15] = static_cast<uint8_t>(canvas.height >> 8);
    header[16] = 32;
    header[17] = 0x20 | 8;  // rows from the top, 8 alpha bits
    bool ok = fwrite(header, 1, sizeof header, file) == sizeof header;
    std::vector<uint8_t> row(static_cast<size_t>(canvas.width) * 4);
    for (int y = 0; y < canvas.height && ok; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const float* p = canvas.Pixel(x, y);
            uint8_t* out = &row[static_cast<size_t>(x) * 4];
            out[0] = ToByte(p[2]);  // blue, green, red, alpha
            out[1] = ToByte(p[1]);
            out[2] = ToByte(p[0]);
            out[3] = ToByte(p[3]);
        }
        ok = fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    // The file is closed even after a failed write, and closing can itself fail while flushing
    // buffered bytes.
    return fclose(file) == 0 && ok;
}
