/*
 * Encodes pictures held as 0xAARRGGBB words into complete image files, returned as byte vectors.
 * The TGA and BMP writers lay down headers and pixels through small helpers that append
 * little-endian values, while the JPEG and PNG writers repack each row into red, green, blue byte
 * order and let the library emit the stream. MakePattern supplies a repeatable source picture, so
 * a test can compare a decoded file with the pixels it came from.
 */
#include "ImageFiles.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace image_files {
namespace {

// Low byte first, as both TGA and BMP require; Put32 builds on this by writing its low half first.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

void PutTgaPixel(std::vector<uint8_t>& out, uint32_t p, int bits) {
    if (bits == 16) {
        // Keeps the top five bits of each colour and the top bit of alpha: 0xFFFF8000 becomes r
        // 31, g 16, b 0 and is stored as 0xFE00.
        uint32_t r = (p >> 19) & 31, g = (p >> 11) & 31, b = (p >> 3) & 31;
        Put16(out, ((p >> 31) << 15) | (r << 10) | (g << 5) | b);
        return;
    }
    out.push_back(static_cast<uint8_t>(p));
    out.push_back(static_cast<uint8_t>(p >> 8));
    out.push_back(static_cast<uint8_t>(p >> 16));
    if (bits == 32) out.push_back(static_cast<uint8_t>(p >> 24));
}

}  // namespace

std::vector<uint8_t> MakeTga(const d3dx::Image& image, const TgaOptions& o) {
    std::vector<uint8_t> out;
    out.push_back(0);
    out.push_back(0);
    // Type 10 is run-length coded true colour, type 2 the uncompressed form.
    out.push_back(o.runLength ? 10 : 2);
    // Five bytes of colour map description and four of image origin, all unused here.
    for (int i = 0; i < 9; ++i) out.push_back(0);
    Put16(out, image.width);
    Put16(out, image.height);
    out.push_back(static_cast<uint8_t>(o.bitsPerPixel));
    // Only the declared count changes with alphaBits; the pixels still carry their alpha bits, so
    // a reader can be tested on a file that disclaims them.
    uint8_t alpha = o.alphaBits ? (o.bitsPerPixel == 32 ? 8 : (o.bitsPerPixel == 16 ? 1 : 0)) : 0;
    out.push_back(static_cast<uint8_t>(alpha | (o.rightToLeft ? 0x10 : 0) | (o.topToBottom ? 0x20 : 0)));
    // Pixels are first flattened into file order, so the packet loop below need not know about
    // direction.
    std::vector<uint32_t> order;
    for (int row = 0; row < image.height; ++row) {
        const uint32_t* line = image.Row(o.topToBottom ? row : image.height - 1 - row);
        for (int x = 0; x < image.width; ++x) order.push_back(line[o.rightToLeft ? image.width - 1 - x : x]);
    }
    for (size_t i = 0; i < order.size();) {
        if (!o.runLength) {
            PutTgaPixel(out, order[i++], o.bitsPerPixel);
            continue;
        }
        // Runs compare the full source pixels, so two colours that differ only in bits lost at 16
        // bits per pixel do not form a run.
        size_t run = 1;
        while (i + run < order.size() && run < 128 && order[i + run] == order[i]) ++run;
        if (run > 1) {
            // The high bit marks a run and the rest holds the length less one, so 5 equal pixels
            // give 0x84 and 128 is the longest packet.
            out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
            PutTgaPixel(out, order[i], o.bitsPerPixel);
            i += run;
            continue;
        }
        // A raw packet ends once a pixel repeats its predecessor, which is already taken: A B B B
        // becomes raw A B, then a run of two B.
        size_t raw = 1;
        while (i + raw < order.size() && raw < 128 && order[i + raw] != order[i + raw - 1]) ++raw;
        out.push_back(static_cast<uint8_t>(raw - 1));
        for (size_t k = 0; k < raw; ++k) PutTgaPixel(out, order[i + k], o.bitsPerPixel);
        i += raw;
    }
    return out;
}

std::vector<uint8_t> MakeBmp24(const d3dx::Image& image) {
    // Rows are padded to a multiple of four bytes: width 13 needs 39, rounded up to 40.
    size_t rowBytes = (static_cast<size_t>(image.width) * 3 + 3) & ~size_t(3);
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // The pixels start after 54 bytes, a 14-byte file header plus a 40-byte info header.
    Put32(out, static_cast<uint32_t>(54 + rowBytes * image.height));
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, image.width);
    Put32(out, image.height);
    Put16(out, 1);
    Put16(out, 24);
    // Zeros for compression (none), image size, both resolutions and the two palette counts.
    for (int i = 0; i < 6; ++i) Put32(out, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        size_t start = out.size();
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = image.Row(y)[x];
            out.push_back(static_cast<uint8_t>(p));
            out.push_back(static_cast<uint8_t>(p >> 8));
            out.push_back(static_cast<uint8_t>(p >> 16));
        }
        while (out.size() - start < rowBytes) out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> MakeJpeg(const d3dx::Image& image, int quality) {
    jpeg_compress_struct jpeg;
    jpeg_error_mgr errors;
    // The error manager must be in place before the compressor is created, since creation can
    // already report errors. The standard one ends the process on a fatal error.
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&jpeg, &buffer, &size);
    jpeg.image_width = image.width;
    jpeg.image_height = image.height;
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; quality follows because
    // the defaults would overwrite it.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, quality, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    std::vector<uint8_t> line(static_cast<size_t>(image.width) * 3);
    while (jpeg.next_scanline < jpeg.image_height) {
        const uint32_t* row = image.Row(static_cast<int>(jpeg.next_scanline));
        for (int x = 0; x < image.width; ++x) {
            line[x * 3] = static_cast<uint8_t>(row[x] >> 16);
            line[x * 3 + 1] = static_cast<uint8_t>(row[x] >> 8);
            line[x * 3 + 2] = static_cast<uint8_t>(row[x]);
        }
        JSAMPROW rowPointer = line.data();
        // This call advances next_scanline, which is what ends the loop.
        jpeg_write_scanlines(&jpeg, &rowPointer, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    std::vector<uint8_t> out(buffer, buffer + size);
    // jpeg_mem_dest allocated this buffer with malloc and leaves it to the caller, so it outlives
    // the compressor and is released after the copy.
    free(buffer);
    return out;
}

namespace {
void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// Given instead of null, which would make libpng fall back to flushing the io pointer as a FILE.
void FlushPng(png_structp) {}
}  // namespace

std::vector<uint8_t> MakePng(const d3dx::Image& image, bool withAlpha) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendPngBytes, FlushPng);
    png_set_IHDR(png, info, image.width, image.height, 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Sized for four channels; without alpha only the first three quarters are filled and read.
    std::vector<uint8_t> line(static_cast<size_t>(image.width) * 4);
    for (int y = 0; y < image.height; ++y) {
        size_t n = 0;
        for (int x = 0; x < image.width; ++x) {
            uint32_t p = image.Row(y)[x];
            line[n++] = static_cast<uint8_t>(p >> 16);
            line[n++] = static_cast<uint8_t>(p >> 8);
            line[n++] = static_cast<uint8_t>(p);
            if (withAlpha) line[n++] = static_cast<uint8_t>(p >> 24);
        }
        png_write_row(png, line.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

d3dx::Image MakePattern(int width, int height, bool varyAlpha) {
    d3dx::Image image;
    image.Allocate(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Dividing by width - 1 brings the last column to exactly 255, and a one-pixel width
            // divides by 1 instead of 0.
            uint32_t r = static_cast<uint32_t>(255 * x / (width > 1 ? width - 1 : 1));
            uint32_t g = static_cast<uint32_t>(255 * y / (height > 1 ? height - 1 : 1));
            // The sine keeps blue between 28 and 228, so the conversion never sees a negative
            // value or overflows a byte.
            uint32_t b = static_cast<uint32_t>(128 + 100 * std::sin((x + y) * 0.05));
            uint32_t a = varyAlpha ? static_cast<uint32_t>((x * 7 + y * 3) & 255) : 255;
            image.Row(y)[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    return image;
}

}  // namespace image_files
