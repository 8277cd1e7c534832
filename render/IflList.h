#pragma once
// Animated texture lists (.ifl): one frame per line, "name duration" and CR LF,
// durations in units of 100 ms. Parsing and the clock are platform-free.

#include <cstddef>
#include <vector>

#include "render/RenderRecords.h"

// Longest duration a frame may have (100 ms units); larger values are clamped so
// the clock arithmetic stays meaningful.
constexpr float kMaxIflFrameDuration = 100000.0f;
// Member paths of frame images (folder + name) are at most this long.
constexpr size_t kMaxIflMemberPath = 63;

struct IflFrame {
    float duration = 0.0f;
    TextureRef texture;
};

// One line of a list as read from the text.
struct IflLine {
    char name[kTextureNameLength];
    float duration;
};

// Reads the lines of a list. Lines with no name are skipped; a name longer than a
// texture name or holding a control byte is refused (the line is skipped). Durations below 0 become 0 and
// durations above the maximum become the maximum.
std::vector<IflLine> ParseIflText(const char* text, size_t size);

// True for a name ending in "ifl" in any case (the list route).
bool IsIflName(const char* name);

// Advances a list clock by elapsed milliseconds and wraps it into (0, total].
// With a total of 0 the clock just grows.
float AdvanceIflClock(float time, float elapsedMilliseconds, const std::vector<IflFrame>& frames);

// The frame shown at the given time: the first whose running sum of durations
// exceeds it, else the last. -1 for a list without frames.
int SelectIflFrame(const std::vector<IflFrame>& frames, float time);
