#pragma once
// Segment-display letters as strokes: the clock's digits, ':', '.', 'A', 'M', 'P', and the
// few letters of the loading label.

#include <vector>

#include "Raster.h"

// Strokes of c inside the box (left, top, width, height); empty for a character the font lacks.
std::vector<Stroke> SegmentStrokes(char c, float left, float top, float width, float height);
