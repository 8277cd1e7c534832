/*
 * Appends each item to one growing string; lineStarted_ decides whether a blank goes before it,
 * and EndLine clears it.
 */
#include "scene/files/TextLines.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>

// Must run before the item is appended, once per item; the first on a line gets no blank.
void TextLineWriter::Separate() {
    if (lineStarted_) text_ += ' ';
    lineStarted_ = true;
}

void TextLineWriter::Int(int64_t value) {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%" PRId64, value);
    Separate();
    text_ += buffer;
}

void TextLineWriter::Float(float value) {
    char buffer[48];
    std::snprintf(buffer, sizeof(buffer), "%.9g", static_cast<double>(value));
    Separate();
    text_ += buffer;
}

void TextLineWriter::Word(const char* word) {
    Separate();
    text_ += word;
}

void TextLineWriter::EndLine() {
    text_ += '\n';
    lineStarted_ = false;
}

bool IsSingleWord(const char* word) {
    if (!word || !*word) return false;
    // The cast matters because isspace is undefined for negative char values.
    for (const char* c = word; *c; ++c)
        if (std::isspace(static_cast<unsigned char>(*c))) return false;
    return true;
}
