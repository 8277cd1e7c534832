#pragma once
// Reading the screensaver switches from the full command line. Platform-free.

#include <cstdint>

#include "frame/SaverMode.h"

struct CommandLineChoice {
    SaverMode mode;
    // The first decimal number after A, C or P: the parent of the preview or of the
    // password dialog. 0 when none. Window handles are 64-bit; a longer number is
    // clamped to the largest value instead of overflowing.
    uint64_t parentWindow;
};

// The program name is skipped (quoted whole, or up to the first blank); the first '/'
// or '-' after it selects the mode by the next letter, in either case.
CommandLineChoice ParseSaverCommandLine(const char* commandLine);
