#include "render/IflList.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/ByteCursor.h"

namespace {

bool EndsField(uint8_t c) { return c == ' ' || c == '\r' || c == '\n'; }

bool NextIs(const ByteCursor& cursor, uint8_t c) {
    return !cursor.AtEnd() && cursor.Peek() == c;
}

// Returns the length of the field at the cursor and moves past it.
size_t ReadField(ByteCursor& cursor, const char** start) {
    *start = reinterpret_cast<const char*>(cursor.data + cursor.position);
    size_t length = 0;
    while (!cursor.AtEnd() && !EndsField(cursor.Peek())) {
        cursor.Skip(1);
        ++length;
    }
    return length;
}

void SkipLineEnd(ByteCursor& cursor) {
    while (cursor.Remaining() > 0 && !NextIs(cursor, '\n')) cursor.Skip(1);
    if (cursor.Remaining() > 0) cursor.Skip(1);
}

// A name with a NUL or another control byte would not survive as a C string.
bool IsPrintableName(const char* name, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(name[i]) < 0x20) return false;
    return true;
}

// Decimal integer with optional sign, as atoi reads it, clamped to the duration range.
float ParseDuration(const char* text, size_t length) {
    size_t i = 0;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0.0;
    for (; i < length && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10.0 + (text[i] - '0');
        if (value > kMaxIflFrameDuration) value = kMaxIflFrameDuration;
    }
    if (negative) return 0.0f;
    return static_cast<float>(value);
}

} // namespace

std::vector<IflLine> ParseIflText(const char* text, size_t size) {
    std::vector<IflLine> lines;
    ByteCursor cursor(text, text ? size : 0);
    while (cursor.Remaining() > 0) {
        const char* name = nullptr;
        const size_t nameLength = ReadField(cursor, &name);
        // The blank between name and duration.
        if (NextIs(cursor, ' ')) cursor.Skip(1);
        const char* duration = nullptr;
        const size_t durationLength = ReadField(cursor, &duration);
        SkipLineEnd(cursor);

        if (nameLength == 0 || nameLength >= static_cast<size_t>(kTextureNameLength) ||
            !IsPrintableName(name, nameLength))
            continue;
        IflLine line = {};
        std::memcpy(line.name, name, nameLength);
        line.duration = ParseDuration(duration, durationLength);
        lines.push_back(line);
    }
    return lines;
}

bool IsIflName(const char* name) {
    const size_t length = std::strlen(name);
    if (length < 3) return false;
    const char* tail = name + length - 3;
    return std::tolower(static_cast<unsigned char>(tail[0])) == 'i' &&
           std::tolower(static_cast<unsigned char>(tail[1])) == 'f' &&
           std::tolower(static_cast<unsigned char>(tail[2])) == 'l';
}

float AdvanceIflClock(float time, float elapsedMilliseconds, const std::vector<IflFrame>& frames) {
    time += elapsedMilliseconds * 0.01f;
    float total = 0.0f;
    for (const IflFrame& frame : frames) total += frame.duration;
    if (total == 0.0f || !(time > total)) return time;
    // The remainder of repeated subtraction, without looping: a time that is a whole
    // multiple of the total stays at the total (the last frame shows).
    const float wrapped = std::fmod(time, total);
    return wrapped == 0.0f ? total : wrapped;
}

int SelectIflFrame(const std::vector<IflFrame>& frames, float time) {
    if (frames.empty()) return -1;
    float runningSum = 0.0f;
    for (size_t i = 0; i < frames.size(); ++i) {
        runningSum += frames[i].duration;
        if (runningSum > time) return static_cast<int>(i);
    }
    return static_cast<int>(frames.size()) - 1;
}
