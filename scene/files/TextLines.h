#pragma once
// Builds the text forms: items of one line separated by one blank, every line ended by a
// line break, floats with 9 significant digits so that every float reads back exactly.

#include <cstdint>
#include <string>

class TextLineWriter {
public:
    void Int(int64_t value);
    void Float(float value);
    // A word must be one token: non-empty and without white space (see IsSingleWord).
    void Word(const char* word);
    void EndLine();

    const std::string& Text() const { return text_; }

private:
    void Separate();

    std::string text_;
    bool lineStarted_ = false;
};

// True when the text reads back as exactly one token.
bool IsSingleWord(const char* word);
