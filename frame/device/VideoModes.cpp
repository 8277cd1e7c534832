/*
 * Collects the display modes an adapter reports into fixed arrays and answers questions about
 * modes and formats. A collection is cleared first, filled one mode at a time and then sorted;
 * filtering happens on the way in, so sorting sees only distinct modes of sufficient size. The
 * depth format and multisample choices are separate functions that depend on their arguments
 * alone.
 */
#include "frame/device/VideoModes.h"

#include <cstdlib>

// Only the counts are reset; old entries stay in the arrays but lie beyond the counts that bound
// the loops.
void ClearModeCollection(ModeCollection& collection)
{
    collection.modeCount = 0;
    collection.formatCount = 0;
}

static bool HasFormat(const ModeCollection& collection, FormatCode format)
{
    for (int i = 0; i < collection.formatCount; ++i) {
        if (collection.formats[i] == format) return true;
    }
    return false;
}

static bool HasMode(const ModeCollection& collection, const VideoMode& mode)
{
    for (int i = 0; i < collection.modeCount; ++i) {
        const VideoMode& known = collection.modes[i];
        if (known.width == mode.width && known.height == mode.height && known.format == mode.format) return true;
    }
    return false;
}

int AddCollectedMode(ModeCollection& collection, const VideoMode& mode)
{
    if (mode.width < kMinModeWidth || mode.height < kMinModeHeight) return 0;
    if (HasMode(collection, mode)) return 0;
    if (collection.modeCount >= kMaxCollectedModes) return 0;
    collection.modes[collection.modeCount++] = mode;
    // A full format list does not reject the mode: it is already stored and still counts as added,
    // only its format goes unrecorded.
    if (!HasFormat(collection, mode.format) && collection.formatCount < kMaxCollectedFormats) {
        collection.formats[collection.formatCount++] = mode.format;
    }
    return 1;
}

// Format is not compared, so two 800 by 600 modes of different formats compare equal and qsort
// leaves their relative order unspecified.
int CompareVideoModes(const void* a, const void* b)
{
    const VideoMode* left = static_cast<const VideoMode*>(a);
    const VideoMode* right = static_cast<const VideoMode*>(b);
    if (left->width < right->width) return -1;
    if (left->width > right->width) return 1;
    if (left->height < right->height) return -1;
    if (left->height > right->height) return 1;
    return 0;
}

void SortCollectedModes(ModeCollection& collection)
{
    qsort(collection.modes, static_cast<size_t>(collection.modeCount), sizeof(VideoMode), CompareVideoModes);
}

int ModeBitCount(FormatCode format)
{
    return (format == kFormatA8R8G8B8 || format == kFormatX8R8G8B8) ? 32 : 16;
}

int FindVideoMode(const VideoMode* modes, int count, uint32_t width, uint32_t height, int bits)
{
    for (int i = 0; i < count; ++i) {
        // A8R8G8B8 and X8R8G8B8 both count as 32 bits, so of two such modes the earlier in the
        // list wins.
        if (modes[i].width == width && modes[i].height == height && ModeBitCount(modes[i].format) == bits) return i;
    }
    return -1;
}

FormatCode PreferredDepthFormat(int d24x8Ok, int d32Ok)
{
    if (d32Ok) return kFormatD32;
    if (d24x8Ok) return kFormatD24X8;
    return kFormatD16;
}

int MultisampleTypeOfEntry(int entry)
{
    // Entry 1 gives type 2 and entry 15 gives type 16; no table entry gives type 1, so a search
    // for it ends with -1.
    return entry == 0 ? 0 : entry + 1;
}

int FindSupportedMultisampleEntry(int type, const int supported[kMultisampleEntries])
{
    for (int j = 0; j < kMultisampleEntries; ++j) {
        if (MultisampleTypeOfEntry(j) == type && supported[j]) return j;
    }
    return -1;
}
