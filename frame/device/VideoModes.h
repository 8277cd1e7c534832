#pragma once
// Platform-free rules of the video-mode list: which display modes an adapter
// keeps, their order, the bit count of a format, the preferred depth format and
// the multisample table. Formats are Direct3D 8 format numbers.

#include <cstdint>

using FormatCode = uint32_t;

constexpr FormatCode kFormatUnknown = 0;
constexpr FormatCode kFormatR8G8B8 = 20;
constexpr FormatCode kFormatA8R8G8B8 = 21;
constexpr FormatCode kFormatX8R8G8B8 = 22;
constexpr FormatCode kFormatR5G6B5 = 23;
constexpr FormatCode kFormatD32 = 71;
constexpr FormatCode kFormatD24X8 = 77;
constexpr FormatCode kFormatD16 = 80;

constexpr int kMaxCollectedModes = 100;   // distinct modes collected per adapter
constexpr int kMaxCollectedFormats = 20;  // distinct display formats collected per adapter
constexpr int kMaxListedModes = 150;      // room of an adapter's mode list
constexpr unsigned kMinModeWidth = 640;
constexpr unsigned kMinModeHeight = 400;

constexpr int kMultisampleEntries = 16;

struct VideoMode {
    uint32_t width;
    uint32_t height;
    FormatCode format;
};

// The modes and formats one adapter reports, refresh rates merged.
struct ModeCollection {
    VideoMode modes[kMaxCollectedModes];
    int modeCount;
    FormatCode formats[kMaxCollectedFormats];
    int formatCount;
};

void ClearModeCollection(ModeCollection& collection);

// Adds one reported mode: too small ones, duplicates (same size and format) and
// those past the capacity are dropped. A new format is recorded unless the
// format list is full. Returns 1 when the mode was added.
int AddCollectedMode(ModeCollection& collection, const VideoMode& mode);

// qsort comparison: width, then height, both ascending.
int CompareVideoModes(const void* a, const void* b);

void SortCollectedModes(ModeCollection& collection);

// 32 for the two 8-bit-per-channel formats, 16 for every other.
int ModeBitCount(FormatCode format);

// The first mode of the given size and bit count, or -1.
int FindVideoMode(const VideoMode* modes, int count, uint32_t width, uint32_t height, int bits);

// D32 over D24X8 over D16; D16 also when none passed.
FormatCode PreferredDepthFormat(int d24x8Ok, int d32Ok);

// Multisample type of table entry j: none for entry 0, j + 1 samples after it.
int MultisampleTypeOfEntry(int entry);

// The first table entry of the given type whose flag is set, or -1.
int FindSupportedMultisampleEntry(int type, const int supported[kMultisampleEntries]);
