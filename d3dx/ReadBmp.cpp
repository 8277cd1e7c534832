// BMP: core (12-byte) and info (40-byte and later) headers; 1, 4 and 8-bit palettes,
// 16 and 32-bit with or without bit-field masks, 24-bit; bottom-up or top-down.
// Run-length compressed bitmaps are refused.

#include "base/ByteCursor.h"
#include "d3dx/Image.h"

namespace d3dx {
namespace {

constexpr uint32_t kBmpCoreHeaderSize = 12;
constexpr uint32_t kBmpInfoHeaderSize = 40;
constexpr uint32_t kBmpRgb = 0;
constexpr uint32_t kBmpBitFields = 3;

// One colour channel of a packed pixel: where its bits are and how many.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // The shift is the number of zero bits below the mask and bits is the length of the run of
    // ones from there: 0x07e0 gives shift 5 and bits 6. An empty mask must return first, as the
    // search for a set bit would not end.
    explicit Channel(uint32_t m = 0) : mask(m) {
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        while (bits < 32 - shift && ((m >> (shift + bits)) & 1)) ++bits;
    }
    // The channel scaled to 0..255; absent channels read as `absent`.
    uint32_t Extract(uint32_t pixel, uint32_t absent) const {
        if (!bits) return absent;
        uint32_t value = (pixel & mask) >> shift;
        // Shifting a 32-bit value by 32 is undefined, so a full-width mask gets its maximum
        // directly.
        uint32_t maximum = bits >= 32 ? 0xffffffffu : ((1u << bits) - 1);
        // Adding half the maximum rounds to nearest: 16 in a 5-bit channel gives (16 * 255 + 15) /
        // 31 = 132. The product is 64-bit because a wide channel times 255 overflows 32 bits.
        return static_cast<uint32_t>((static_cast<uint64_t>(value) * 255 + maximum / 2) / maximum);
    }
};

// The defaults matter: the core header has no compression, palette count or masks, so its branch
// leaves those fields as they are set here.
struct BmpLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = kBmpRgb;
    uint32_t coloursUsed = 0;
    uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    int paletteEntrySize = 4;
};

// Expects the cursor at the header's size field and leaves it just after the header and any masks,
// where ReadBmp goes on to read the palette. Fields are read in file order, so each skip is needed
// to keep the later ones aligned.
bool ReadBmpLayout(ByteCursor& cursor, BmpLayout* layout) {
    size_t headerStart = cursor.position;
    uint32_t headerSize = cursor.ReadLittleEndian32();
    if (headerSize == kBmpCoreHeaderSize) {
        layout->width = cursor.ReadLittleEndian16();
        layout->height = cursor.ReadLittleEndian16();
        cursor.Skip(2);  // planes
        layout->bitCount = cursor.ReadLittleEndian16();
        // Core palettes store three bytes per colour, without the fourth byte of later headers.
        layout->paletteEntrySize = 3;
        return !cursor.failed;
    }
    if (headerSize < kBmpInfoHeaderSize) return false;
    int32_t width = static_cast<int32_t>(cursor.ReadLittleEndian32());
    int32_t height = static_cast<int32_t>(cursor.ReadLittleEndian32());
    cursor.Skip(2);
    layout->bitCount = cursor.ReadLittleEndian16();
    layout->compression = cursor.ReadLittleEndian32();
    cursor.Skip(12);  // image size, resolution
    layout->coloursUsed = cursor.ReadLittleEndian32();
    cursor.Skip(4);
    // Masks follow a 40-byte header; later headers hold them in their own fields.
    if (layout->compression == kBmpBitFields) {
        for (int i = 0; i < 3; ++i) layout->masks[i] = cursor.ReadLittleEndian32();
        // Only a header of 56 bytes or more has room for an alpha mask; with a shorter one
        // masks[3] stays 0 and pixels come out opaque.
        if (headerSize >= kBmpInfoHeaderSize + 16) layout->masks[3] = cursor.ReadLittleEndian32();
    }
    // Longer headers have further fields that are not used, so jump to their declared end, where
    // the palette starts.
    if (headerSize > kBmpInfoHeaderSize) cursor.Seek(headerStart + headerSize);
    // INT32_MIN has no positive counterpart, so it is refused before the negation below.
    if (height == INT32_MIN || width <= 0) return false;
    layout->width = width;
    // A negative height marks rows stored from the top down.
    layout->topDown = height < 0;
    layout->height = height < 0 ? -height : height;
    return !cursor.failed;
}

// Fills in the masks that an uncompressed bitmap implies: 5-5-5 for 16 bits, 8-8-8 otherwise.
// Alpha stays 0, meaning absent. ReadBmp must call this before it builds the channels from the
// masks.
void DefaultMasks(BmpLayout* layout) {
    if (layout->compression == kBmpBitFields) return;
    if (layout->bitCount == 16) {
        layout->masks[0] = 0x7c00; layout->masks[1] = 0x03e0; layout->masks[2] = 0x001f;
    } else {
        layout->masks[0] = 0xff0000; layout->masks[1] = 0x00ff00; layout->masks[2] = 0x0000ff;
    }
}

// A six-bit green mask tells R5G6B5 from the 5-5-5 formats. Paletted and 24-bit images have no
// alpha mask, so they report X8R8G8B8.
D3DFORMAT SourceFormatOf(const BmpLayout& layout) {
    if (layout.bitCount == 16)
        return layout.masks[1] == 0x07e0 ? D3DFMT_R5G6B5 : (layout.masks[3] ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5);
    return layout.masks[3] ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
}

}  // namespace

bool ReadBmp(const void* data, size_t size, Image* image) {
    *image = Image();
    ByteCursor cursor(data, size);
    if (cursor.ReadU8() != 'B' || cursor.ReadU8() != 'M') return false;
    cursor.Skip(8);
    uint32_t pixelOffset = cursor.ReadLittleEndian32();
    BmpLayout layout;
    if (cursor.failed || !ReadBmpLayout(cursor, &layout)) return false;
    bool paletted = layout.bitCount == 1 || layout.bitCount == 4 || layout.bitCount == 8;
    bool packed = layout.bitCount == 16 || layout.bitCount == 32;
    if (!paletted && !packed && layout.bitCount != 24) return false;
    // Bit-field masks are accepted only for 16 and 32-bit pixels.
    if (layout.compression != kBmpRgb && !(packed && layout.compression == kBmpBitFields)) return false;

    uint32_t palette[256] = {};
    uint32_t paletteSize = 0;
    if (paletted) {
        uint32_t most = 1u << layout.bitCount;
        // A count of 0 means a full palette, and one that is too large is cut to the full size,
        // which keeps the loop inside the array. For 8 bits, 16 stays 16, while 0 and 300 both
        // give 256.
        paletteSize = layout.coloursUsed && layout.coloursUsed < most ? layout.coloursUsed : most;
        for (uint32_t i = 0; i < paletteSize; ++i) {
            uint32_t b = cursor.ReadU8(), g = cursor.ReadU8(), r = cursor.ReadU8();
            if (layout.paletteEntrySize == 4) cursor.ReadU8();
            palette[i] = 0xff000000u | (r << 16) | (g << 8) | b;
        }
    }
    DefaultMasks(&layout);
    Channel channels[4] = {Channel(layout.masks[0]), Channel(layout.masks[1]), Channel(layout.masks[2]),
                           Channel(layout.masks[3])};

    // Decoding into a local image leaves *image empty if a later row turns out to be truncated.
    Image decoded;
    if (cursor.failed || !decoded.Allocate(layout.width, layout.height)) return false;
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, so (120 + 31)
    // / 32 * 4 = 16 bytes.
    size_t rowBytes = ((static_cast<size_t>(layout.width) * layout.bitCount + 31) / 32) * 4;
    // The offset counts from the start of the file, so any gap after the palette is passed over.
    cursor.Seek(pixelOffset);
    for (int fileRow = 0; fileRow < layout.height; ++fileRow) {
        const uint8_t* bytes = cursor.Take(rowBytes);
        if (!bytes) return false;
        uint32_t* row = decoded.Row(layout.topDown ? fileRow : layout.height - 1 - fileRow);
        for (int x = 0; x < layout.width; ++x) {
            if (paletted) {
                size_t bit = static_cast<size_t>(x) * layout.bitCount;
                // The leftmost pixel sits in the highest bits of a byte. With 4 bits, x = 3 starts
                // at bit 12: byte 1, shifted by 8 - 4 - 4 = 0, which is the low nibble.
                uint32_t index = (bytes[bit / 8] >> (8 - layout.bitCount - bit % 8)) & ((1u << layout.bitCount) - 1);
                // A short palette can leave indices without an entry; they become opaque black.
                row[x] = index < paletteSize ? palette[index] : 0xff000000u;
            } else if (layout.bitCount == 24) {
                const uint8_t* p = bytes + x * 3;
                row[x] = 0xff000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
            } else {
                const uint8_t* p = bytes + static_cast<size_t>(x) * (layout.bitCount / 8);
                uint32_t v = layout.bitCount == 16 ? uint32_t(p[0] | (p[1] << 8))
                                                   : uint32_t(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24));
                // A missing alpha channel reads as opaque, and a missing colour channel as 0.
                row[x] = (channels[3].Extract(v, 255) << 24) | (channels[0].Extract(v, 0) << 16) |
                         (channels[1].Extract(v, 0) << 8) | channels[2].Extract(v, 0);
            }
        }
    }
    decoded.sourceFormat = SourceFormatOf(layout);
    decoded.fileFormat = ImageFileFormat::Bmp;
    *image = std::move(decoded);
    return true;
}

}  // namespace d3dx
