/*
 * Holds the whole text and a position that NextToken moves past blanks and then one token; the
 * typed reads convert that token. A failed conversion has still consumed its token, so a caller
 * cannot retry it as another type.
 */
#include "scene/files/TextTokens.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "base/WholeFile.h"

namespace {

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

} // namespace

bool TextTokenReader::LoadFile(const char* path) {
    std::vector<uint8_t> bytes;
    // On failure the previous text and position stay in place.
    if (!ReadWholeFile(path, &bytes, kMaxSceneTextBytes)) return false;
    SetText(std::string(bytes.begin(), bytes.end()));
    return true;
}

void TextTokenReader::SetText(std::string text) {
    text_ = std::move(text);
    position_ = 0;
}

bool TextTokenReader::NextToken(std::string& token) {
    while (position_ < text_.size() && IsBlank(text_[position_])) ++position_;
    const size_t start = position_;
    while (position_ < text_.size() && !IsBlank(text_[position_])) ++position_;
    // At the end of the text start equals position_, so the token is empty and the read fails.
    token.assign(text_, start, position_ - start);
    return !token.empty();
}

bool TextTokenReader::ReadInt(int32_t& out) {
    std::string token;
    if (!NextToken(token)) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an older error would fail a good
    // number.
    errno = 0;
    const long long value = std::strtoll(token.c_str(), &end, 10);
    // Trailing characters are refused, as in "12x", and so is 3000000000, which fits long long but
    // not int32_t.
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<int32_t>(value);
    return true;
}

bool TextTokenReader::ReadFloat(float& out) {
    std::string token;
    if (!NextToken(token)) return false;
    char* end = nullptr;
    const float value = std::strtof(token.c_str(), &end);
    if (*end != '\0') return false;
    out = value;
    return true;
}

bool TextTokenReader::ReadWord(char* out, size_t capacity) {
    std::string token;
    // Equality fails too, because the terminator needs a byte: capacity 100 takes 99 characters.
    if (!NextToken(token) || token.size() >= capacity) return false;
    std::memcpy(out, token.c_str(), token.size() + 1);
    return true;
}
