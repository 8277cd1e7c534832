/*
 * Converts the video choice to and from six "key=number" words. Writing formats the whole text in
 * memory and then stores it. Reading loads the file, splits it at white space and tests each word
 * against the one key expected at that position, so the order of the keys is part of the format.
 * Each value read has a flag that tells whether it was found.
 */
#include "frame/device/VideoChoiceText.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Any other format gives 0, which is written to the file as it is.
int DepthFormatBits(FormatCode depthFormat)
{
    switch (depthFormat) {
    case kFormatD16: return 16;
    case kFormatD24X8: return 24;
    case kFormatD32: return 32;
    default: return 0;
    }
}

int FormatGameTxt(const GameTxtValues& values, char* text, int capacity)
{
    const int length = snprintf(text, static_cast<size_t>(capacity),
                                "FullScreen=%s\nHeigth=%i\nWidth=%i\nBitCount=%i\nZBuffer_Depth=%i\nMultiSampleType=%i\n",
                                values.windowed ? "0" : "1", static_cast<int>(values.height),
                                static_cast<int>(values.width), values.bitCount,
                                DepthFormatBits(values.depthFormat), values.multisampleType);
    // snprintf returns the length the full text would need, so a length equal to capacity already
    // means that the last character was cut off.
    if (length < 0 || length >= capacity) return -1;
    return length;
}

int WriteGameTxtFile(const char* path, const GameTxtValues& values)
{
    char text[256];
    const int length = FormatGameTxt(values, text, sizeof text);
    // Formatting comes before fopen, because opening with "w" empties the file; a text that does
    // not fit leaves the old file intact.
    if (length < 0) return 0;
    FILE* file = fopen(path, "w");
    if (!file) return 0;
    const bool written = fwrite(text, 1, static_cast<size_t>(length), file) == static_cast<size_t>(length);
    // fclose comes first in the test so that the file is closed even after a short write. It also
    // flushes, so a full disk may show up only here.
    return (fclose(file) == 0 && written) ? 1 : 0;
}

// Copies the next whitespace-separated word of text (at most capacity - 1 bytes).
static const char* NextWord(const char* text, char* word, size_t capacity)
{
    while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n') ++text;
    size_t length = 0;
    while (*text && *text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') {
        // An overlong word is cut but still read to its end, so its tail is not taken for the next
        // word.
        if (length + 1 < capacity) word[length++] = *text;
        ++text;
    }
    word[length] = '\0';
    return text;
}

// Scans "<key><number>" as sscanf would with "<key>%i" (base 0) or "<key>%d" (base 10),
// but a number beyond the int range is clamped to it instead of being undefined.
static bool ScanKeyNumber(const char* word, const char* key, int base, int* value)
{
    const size_t keyLength = strlen(key);
    if (strncmp(word, key, keyLength) != 0) return false;
    const char* digits = word + keyLength;
    char* end = nullptr;
    // Base 0 accepts prefixes, so "0x10" is 16; in base 10 the same text stops at the x and gives
    // 0. Trailing characters are ignored.
    const long long number = strtoll(digits, &end, base);  // saturates on overflow
    // With no digits after the key, the value is left as it was and counts as not found.
    if (end == digits) return false;
    *value = number < INT_MIN ? INT_MIN : number > INT_MAX ? INT_MAX : static_cast<int>(number);
    return true;
}

GameIniValues ParseGameIni(const char* text)
{
    GameIniValues values{};
    struct Field { const char* key; int base; int* value; bool* found; };
    const Field fields[] = {
        {"FullScreen=", 0, &values.fullScreen, &values.hasFullScreen},
        {"Heigth=", 10, &values.height, &values.hasHeight},
        {"Width=", 10, &values.width, &values.hasWidth},
        {"BitCount=", 10, &values.bitCount, &values.hasBitCount},
        {"ZBuffer_Depth=", 10, &values.depthFormat, &values.hasDepthFormat},
        {"MultiSampleType=", 10, &values.multisampleType, &values.hasMultisampleType},
    };
    // Every field uses up one word, matched or not. If the Heigth line is missing, Width is tested
    // against "Heigth=" and all later fields fail too. Past the end of the text the word is empty
    // and matches no key.
    for (const Field& field : fields) {
        char word[64];
        text = NextWord(text, word, sizeof word);
        *field.found = ScanKeyNumber(word, field.key, field.base, field.value);
    }
    return values;
}

int ReadGameIniFile(const char* path, GameIniValues& values)
{
    FILE* file = fopen(path, "r");
    if (!file) return 0;
    char text[4096];
    // One byte is kept for the terminator; text beyond 4095 bytes is ignored.
    const size_t length = fread(text, 1, sizeof text - 1, file);
    fclose(file);
    text[length] = '\0';
    // Assigned only after the file was opened, so a missing file leaves values untouched. An empty
    // file returns 1 with no field found.
    values = ParseGameIni(text);
    return 1;
}
