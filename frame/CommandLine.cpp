/*
 * Walks the command line once from left to right: past the program name, to the first switch mark,
 * to the letter after it, and for A, C and P on to a number. A null line or one without a switch
 * gives the configuration mode, while an unlisted letter gives full screen.
 */
#include "frame/CommandLine.h"

#include <cstdint>

namespace {

const char* SkipProgramName(const char* p)
{
    if (*p == '"') {
        ++p;
        while (*p != '\0' && *p != '"') ++p;
    } else {
        while (*p != '\0' && *p != ' ') ++p;
    }
    // Steps over the closing quote or blank, but never over the terminator.
    return *p != '\0' ? p + 1 : p;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first run of digits from p on, clamped to 64 bits; 0 when there is none.
uint64_t ReadFirstNumber(const char* p)
{
    while (*p != '\0' && !IsDigit(*p)) ++p;
    uint64_t value = 0;
    for (; IsDigit(*p); ++p) {
        const uint64_t digit = static_cast<uint64_t>(*p - '0');
        // Tests for overflow before multiplying. Once clamped, value fails this test for each
        // further digit and stays at the maximum.
        if (value > (UINT64_MAX - digit) / 10) {
            value = UINT64_MAX;
            continue;
        }
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

CommandLineChoice ParseSaverCommandLine(const char* commandLine)
{
    CommandLineChoice choice{ModeConfig, 0};
    if (commandLine == nullptr) return choice;

    const char* p = SkipProgramName(commandLine);
    while (*p != '\0' && *p != '/' && *p != '-') ++p;
    if (*p == '\0') return choice;

    const char letter = p[1];
    // When the switch mark ends the text, letter is the terminator and the pointer must not pass
    // it.
    const char* afterLetter = letter != '\0' ? p + 2 : p + 1;
    switch (letter) {
    case 'A': case 'a':
        choice.mode = ModeChangePassword;
        choice.parentWindow = ReadFirstNumber(afterLetter);
        break;
    case 'C': case 'c':
        choice.mode = ModeConfig;
        choice.parentWindow = ReadFirstNumber(afterLetter);
        break;
    case 'P': case 'p':
        choice.mode = ModePreview;
        choice.parentWindow = ReadFirstNumber(afterLetter);
        break;
    case 'T': case 't':
        choice.mode = ModeTestWindow;
        break;
    default:
        choice.mode = ModeFullScreen;
        break;
    }
    return choice;
}
