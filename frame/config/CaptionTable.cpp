#include "frame/config/CaptionTable.h"

CaptionTable g_CaptionTable;

namespace {

template <typename Char>
Char LowerAsciiChar(Char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<Char>(c - 'A' + 'a') : c;
}

bool IsKeyLine(const std::u16string& line)
{
    return !line.empty() && line[0] == u'#';
}

// A key line's inner characters, from the second to the last but one, are lower-cased on loading.
void LowerKeyLine(std::u16string& line)
{
    for (size_t i = 1; i + 1 < line.size(); ++i)
        line[i] = LowerAsciiChar(line[i]);
}

// The About text: '%' starts the next line; a '%' after the last line ends the text.
void SplitAboutText(const std::string& text, std::string (&lines)[kAboutLineCount])
{
    for (std::string& line : lines)
        line.clear();
    int current = 0;
    for (char c : text) {
        if (c != '%') {
            lines[current] += c;
            continue;
        }
        if (++current == kAboutLineCount)
            return;
    }
}

} // namespace

char16_t DecodeUtf8Char(ByteCursor& cursor)
{
    const uint8_t b0 = cursor.Peek();
    if (cursor.Remaining() >= 3 && b0 == 0xEF && cursor.Peek(1) == 0xBB && cursor.Peek(2) == 0xBF) {
        cursor.Skip(3);
        return 0;
    }
    if (b0 < 0x80) {
        cursor.Skip(1);
        return b0;
    }
    const size_t length = (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xE0) == 0xC0 ? 2 : 1;
    if (length == 1 || length > cursor.Remaining()) {
        // A stray byte is skipped alone; a character cut off by the end of the text is dropped.
        cursor.Skip(length == 1 ? 1 : cursor.Remaining());
        return 0;
    }
    const uint8_t b1 = cursor.Peek(1);
    char16_t unit;
    if (length == 3)
        unit = static_cast<char16_t>(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (cursor.Peek(2) & 0x3F));
    else
        unit = static_cast<char16_t>(((b0 & 0x1F) << 6) | (b1 & 0x3F));
    cursor.Skip(length);
    return unit;
}

std::u16string ReadUtf8Line(ByteCursor& cursor)
{
    std::u16string line;
    while (!cursor.AtEnd()) {
        const char16_t c = DecodeUtf8Char(cursor);
        if (c == u'\n')
            break;
        if (c != 0 && c != u'\r')
            line += c;
    }
    return line;
}

void ParseCaptionTable(const uint8_t* text, size_t size, CaptionTable& table)
{
    table.lineCount = 0;
    ByteCursor cursor(text, size);
    while (!cursor.AtEnd() && table.lineCount < kCaptionLineCapacity) {
        std::u16string line = ReadUtf8Line(cursor);
        if (IsKeyLine(line))
            LowerKeyLine(line);
        table.lines[table.lineCount++] = line;
    }
    table.configTitle = FindCaption(table, u"screensaver_configuration");
    SplitAboutText(FindCaption(table, u"about_window_text"), table.aboutLines);
}

std::string FindCaption(const CaptionTable& table, const std::u16string& key)
{
    const std::u16string lowered = ToLowerAsciiW(key);
    // '#' and the key, then at most one more character (normally the closing '#'); the last line
    // has no text line after it and never matches.
    for (int i = 0; i + 1 < table.lineCount; ++i) {
        const std::u16string& line = table.lines[i];
        if (!IsKeyLine(line) || line.size() < lowered.size() + 1 || line.size() > lowered.size() + 2)
            continue;
        if (line.compare(1, lowered.size(), lowered) == 0)
            return NarrowString(table.lines[i + 1]);
    }
    return std::string();
}

std::string GetCaption(const std::u16string& key)
{
    return FindCaption(g_CaptionTable, key);
}

std::string FormatPercentCaption(const std::u16string& key, int value)
{
    return GetCaption(key) + " " + std::to_string(value) + "%";
}

std::string NarrowString(const std::u16string& text)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (char16_t c : text)
        narrow += static_cast<char>(c & 0xFF);
    return narrow;
}

std::string ToLowerAscii(const std::string& text)
{
    std::string lowered = text;
    for (char& c : lowered)
        c = LowerAsciiChar(c);
    return lowered;
}

std::u16string ToLowerAsciiW(const std::u16string& text)
{
    std::u16string lowered = text;
    for (char16_t& c : lowered)
        c = LowerAsciiChar(c);
    return lowered;
}
