#pragma once
// A small RGBA canvas for the generated media: anti-aliased strokes and discs,
// blending, and the writers of the two file formats the saver reads (JPEG, TGA).

#include <cstdint>
#include <string>
#include <vector>

struct Colour {
    float r, g, b;  // 0..1
};

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<float> rgba;  // 4 floats a pixel, rows from the top

    Canvas(int w, int h);
    float* Pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const float* Pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    // Mixes colour into the pixel by coverage (0..1); alpha grows toward 1 with it.
    void Blend(int x, int y, const Colour& colour, float coverage);
    void Fill(const Colour& colour, float alpha);
};

// One straight stroke with round ends, anti-aliased over one pixel.
struct Stroke {
    float x0, y0, x1, y1;
};

// Draws strokes of the given half width; overlapping strokes do not double up.
void DrawStrokes(Canvas& canvas, const std::vector<Stroke>& strokes, float halfWidth, const Colour& colour,
                 float strength);

// Distance from (px, py) to the segment.
float DistanceToStroke(const Stroke& stroke, float px, float py);

// Writes an RGB JPEG (alpha dropped). Returns false on any failure.
bool WriteJpeg(const Canvas& canvas, const std::string& path, int quality);

// Writes an uncompressed 32-bit TGA with 8 alpha bits, rows from the top.
bool WriteTga(const Canvas& canvas, const std::string& path);
