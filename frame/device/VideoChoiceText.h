#pragma once
// The text-file form of the video choice: "game.txt" written, "game.ini" read.

#include <cstdint>

#include "frame/device/VideoModes.h"

struct GameTxtValues {
    int windowed;
    uint32_t width;
    uint32_t height;
    int bitCount;
    FormatCode depthFormat;
    int multisampleType;
};

// What "game.ini" gave; a word that does not scan leaves its flag clear.
struct GameIniValues {
    int fullScreen, height, width, bitCount, depthFormat, multisampleType;
    bool hasFullScreen, hasHeight, hasWidth, hasBitCount, hasDepthFormat, hasMultisampleType;
};

// 16, 24 or 32 for D16, D24X8, D32; 0 for any other format.
int DepthFormatBits(FormatCode depthFormat);

// Formats the six lines (each ended by a line end) into text; returns the length,
// or -1 when they do not fit.
int FormatGameTxt(const GameTxtValues& values, char* text, int capacity);

// Creates or truncates the file and writes the six lines. Returns 1 on success.
int WriteGameTxtFile(const char* path, const GameTxtValues& values);

// Scans six whitespace-separated words of text in the fixed order; numbers beyond the
// int range are clamped.
GameIniValues ParseGameIni(const char* text);

// Reads the file (at most a few kilobytes are looked at) and scans it. Returns 0
// when the file cannot be opened.
int ReadGameIniFile(const char* path, GameIniValues& values);
