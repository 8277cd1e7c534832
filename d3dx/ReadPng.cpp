// PNG through libpng, read from memory through a bounded cursor; every colour type and
// bit depth is expanded to 8-bit BGRA, which in memory is our 0xAARRGGBB pixel.

#include <cstring>

#include <png.h>

#include "base/ByteCursor.h"
#include "d3dx/Image.h"

namespace d3dx {
namespace {

void ReadPngBytes(png_structp png, png_bytep out, png_size_t count) {
    ByteCursor* cursor = static_cast<ByteCursor*>(png_get_io_ptr(png));
    const uint8_t* bytes = cursor->Take(count);
    if (!bytes) png_error(png, "truncated");
    memcpy(out, bytes, count);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

// Errors jump back without printing: a bad file is reported by the result.
void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Only C state lives between setjmp and the jumps; rows are the image's own memory.
bool DecompressPng(png_structp png, png_infop info, Image* image, std::vector<png_bytep>* rows,
                   bool* hasAlpha) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    int colourType = png_get_color_type(png, info);
    *hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (!image->Allocate(static_cast<int>(width), static_cast<int>(height))) return false;
    if (png_get_rowbytes(png, info) != width * 4u) return false;
    for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = reinterpret_cast<png_bytep>(image->Row(static_cast<int>(y)));
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

bool ReadPng(const void* data, size_t size, Image* image) {
    *image = Image();
    if (size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, IgnorePngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    ByteCursor cursor(data, size);
    png_set_read_fn(png, &cursor, ReadPngBytes);
    std::vector<png_bytep> rows(kMaxImageSide);
    bool hasAlpha = false;
    bool decoded = DecompressPng(png, info, image, &rows, &hasAlpha);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) {
        *image = Image();
        return false;
    }
    image->sourceFormat = hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    image->fileFormat = ImageFileFormat::Png;
    return true;
}

}  // namespace d3dx
