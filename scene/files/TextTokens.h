#pragma once
// The text forms of the scene files are sequences of tokens separated by white space; line
// breaks carry no meaning. The reader takes the whole file at once and hands out one token
// at a time, each read checked: a missing, malformed or out-of-range token fails the read.

#include <cstddef>
#include <cstdint>
#include <string>

// Larger than any text form within the capacities (50 full tracks come to under 1 MB).
constexpr size_t kMaxSceneTextBytes = 16u << 20;

class TextTokenReader {
public:
    // Reads the file whole; false when it cannot be opened or read or is over the limit.
    bool LoadFile(const char* path);
    void SetText(std::string text);

    // Each is false (and out unchanged) when no token is left or the token does not fit.
    bool ReadInt(int32_t& out);
    bool ReadFloat(float& out);
    // A word of at most capacity - 1 characters, copied with its terminator.
    bool ReadWord(char* out, size_t capacity);

private:
    bool NextToken(std::string& token);

    std::string text_;
    size_t position_ = 0;
};
