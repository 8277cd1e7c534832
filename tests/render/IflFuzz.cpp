// libFuzzer target: any bytes as an .ifl list. The parser must stay in bounds, and every
// line it yields must hold a terminated name and a duration in range; the clock must
// stay finite and wrapped for the durations read.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "render/IflList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<IflLine> lines = ParseIflText(reinterpret_cast<const char*>(data), size);
    std::vector<IflFrame> frames;
    float total = 0.0f;
    for (const IflLine& line : lines) {
        const size_t length = strnlen(line.name, sizeof(line.name));
        if (length == 0 || length >= sizeof(line.name)) std::abort();
        if (!(line.duration >= 0.0f && line.duration <= kMaxIflFrameDuration)) std::abort();
        IflFrame frame;
        frame.duration = line.duration;
        frames.push_back(frame);
        total += line.duration;
    }
    const float time = AdvanceIflClock(0.0f, 1e9f, frames);
    if (total > 0.0f && !(time > 0.0f && time <= total)) std::abort();
    const int shown = SelectIflFrame(frames, time);
    if (shown >= static_cast<int>(frames.size())) std::abort();
    return 0;
}
