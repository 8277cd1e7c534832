// GDI bitmaps into the texture table: the bitmap is packed as a DIB, given a BMP file
// header and loaded like an image file in memory.
#include <cstring>
#include <vector>

#include "render/DibLayout.h"
#include "render/TextureManager.h"
#include "render/TextureManagerNames.h"

namespace {

// The screen's context with the palette selected, restored however the conversion ends.
class ScreenPaletteContext {
public:
    explicit ScreenPaletteContext(HPALETTE palette) : dc(GetDC(nullptr)) {
        if (!dc) return;
        // SelectPalette returns the palette it displaces, which the destructor selects again
        // before the context is released.
        previous = SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
    }
    ~ScreenPaletteContext() {
        if (!dc) return;
        if (previous) SelectPalette(dc, previous, TRUE);
        RealizePalette(dc);
        ReleaseDC(nullptr, dc);
    }
    ScreenPaletteContext(const ScreenPaletteContext&) = delete;
    ScreenPaletteContext& operator=(const ScreenPaletteContext&) = delete;

    // Null when GetDC failed; the destructor then has nothing to undo and BitmapToDib gives up.
    HDC dc;

private:
    HPALETTE previous = nullptr;
};

// Header and palette first, so GetDIBits can fill in the image size; then room for the rows.
HGLOBAL PackBitmap(HDC dc, HBITMAP bitmap, const BITMAP& description, uint16_t bitCount) {
    BITMAPINFOHEADER header = {};
    header.biSize = kDibInfoHeaderSize;
    header.biWidth = description.bmWidth;
    header.biHeight = description.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = bitCount;
    header.biCompression = BI_RGB;
    const uint32_t paletteSize = DibPaletteSize(&header);

    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kDibInfoHeaderSize + paletteSize);
    if (!block) return nullptr;
    BITMAPINFO* info = static_cast<BITMAPINFO*>(GlobalLock(block));
    if (!info) {
        GlobalFree(block);
        return nullptr;
    }
    info->bmiHeader = header;
    const UINT rows = static_cast<UINT>(description.bmHeight);
    // With a null bits pointer GetDIBits copies no rows and only fills in the header. Its result
    // is not checked: an image size still 0 afterwards is computed from the dimensions.
    GetDIBits(dc, bitmap, 0, rows, nullptr, info, DIB_RGB_COLORS);
    // Copied out before unlocking: the reallocation below may move the block, which leaves the old
    // info pointer dead.
    header = info->bmiHeader;
    GlobalUnlock(block);
    if (header.biSizeImage == 0) header.biSizeImage = DibImageSize(header.biWidth, header.biHeight, bitCount);
    if (header.biSizeImage == 0 || header.biSizeImage > kMaxDibImageBytes) {
        GlobalFree(block);
        return nullptr;
    }

    // A failed GlobalReAlloc leaves the old block allocated, so the result goes into its own
    // variable and the old block can still be freed.
    HGLOBAL grown = GlobalReAlloc(block, kDibInfoHeaderSize + paletteSize + header.biSizeImage, GMEM_MOVEABLE);
    if (!grown) {
        GlobalFree(block);
        return nullptr;
    }
    block = grown;
    info = static_cast<BITMAPINFO*>(GlobalLock(block));
    if (!info) {
        GlobalFree(block);
        return nullptr;
    }
    // Written again so that the block also carries a computed size; LoadFromBitmap reads
    // biSizeImage to know how many bytes to copy.
    info->bmiHeader = header;
    uint8_t* bits = reinterpret_cast<uint8_t*>(info) + kDibInfoHeaderSize + paletteSize;
    const int copied = GetDIBits(dc, bitmap, 0, rows, bits, info, DIB_RGB_COLORS);
    GlobalUnlock(block);
    if (copied == 0) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

} // namespace

// The caller owns the returned block and frees it with GlobalFree. Null stands for every failure,
// including a bitmap with no width or height.
HGLOBAL BitmapToDib(HBITMAP bitmap, HPALETTE palette) {
    BITMAP description;
    if (!bitmap || !GetObjectA(bitmap, sizeof(description), &description)) return nullptr;
    if (description.bmWidth <= 0 || description.bmHeight <= 0) return nullptr;
    if (!palette) palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    ScreenPaletteContext screen(palette);
    if (!screen.dc) return nullptr;
    return PackBitmap(screen.dc, bitmap, description,
                      DibBitCount(description.bmPlanes, description.bmBitsPixel));
}

TextureRef TextureManager::LoadFromBitmap(HBITMAP bitmap) {
    const TextureRef refused = MakeTextureRef("None", "");
    HGLOBAL dib = BitmapToDib(bitmap, nullptr);
    if (!dib) return refused;
    const uint8_t* packed = static_cast<const uint8_t*>(GlobalLock(dib));
    std::vector<uint8_t> file;
    if (packed) {
        BITMAPINFOHEADER header;
        std::memcpy(&header, packed, sizeof(header));
        const uint32_t paletteSize = DibPaletteSize(packed);
        // Summed in 64 bits so that the three 32-bit sizes cannot wrap before the check against
        // the block. A 64 x 64 bitmap at 24 bits without a palette gives 40 + 0 + 12288 = 12328
        // bytes. GlobalSize may round up, so the test is "at most", not "equal".
        const uint64_t packedSize = uint64_t(header.biSize) + paletteSize + header.biSizeImage;
        if (header.biSize == kDibInfoHeaderSize && packedSize <= GlobalSize(dib)) {
            file.resize(kBitmapFileHeaderSize + packedSize);
            WriteBitmapFileHeader(file.data(), header.biSize, paletteSize, header.biSizeImage);
            std::memcpy(file.data() + kBitmapFileHeaderSize, packed, packedSize);
        }
        GlobalUnlock(dib);
    }
    // The vector holds its own copy by now; it is still empty if the lock failed or the sizes did
    // not agree.
    GlobalFree(dib);
    if (file.empty()) return refused;
    return LoadFromMemory(file.data(), static_cast<unsigned>(file.size()), "Screen", "", false);
}
