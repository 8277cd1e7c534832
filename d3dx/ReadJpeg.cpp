// JPEG through libjpeg. Its errors jump back here instead of exiting, and any warning
// (libjpeg's word for corrupt or truncated data it would paper over) fails the read.

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "d3dx/Image.h"

namespace d3dx {
namespace {

struct JpegErrorManager {
    jpeg_error_mgr base;  // first: libjpeg hands back a pointer to it
    std::jmp_buf escape;
    bool warned;
};

void OnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->escape, 1);
}

void OnJpegMessage(j_common_ptr info, int level) {
    if (level < 0) reinterpret_cast<JpegErrorManager*>(info->err)->warned = true;
}

// No object with a destructor lives in this frame, so the jumps skip none.
// Each RGB scanline is decoded into the front of its own ARGB row and widened in place.
bool DecompressJpeg(jpeg_decompress_struct* jpeg, JpegErrorManager* errors, Image* image) {
    if (setjmp(errors->escape)) return false;
    jpeg_read_header(jpeg, TRUE);
    jpeg->out_color_space = JCS_RGB;
    if (jpeg->image_width > static_cast<JDIMENSION>(kMaxImageSide) ||
        jpeg->image_height > static_cast<JDIMENSION>(kMaxImageSide))
        return false;
    jpeg_start_decompress(jpeg);
    if (jpeg->output_components != 3 ||
        !image->Allocate(static_cast<int>(jpeg->output_width), static_cast<int>(jpeg->output_height)))
        return false;
    while (jpeg->output_scanline < jpeg->output_height) {
        uint32_t* row = image->Row(static_cast<int>(jpeg->output_scanline));
        JSAMPROW samples = reinterpret_cast<JSAMPROW>(row);
        if (jpeg_read_scanlines(jpeg, &samples, 1) != 1) return false;
        for (int x = image->width - 1; x >= 0; --x) {  // backwards: the RGB bytes are not yet overwritten
            const JSAMPLE* p = samples + x * 3;
            row[x] = 0xff000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    }
    jpeg_finish_decompress(jpeg);
    return !errors->warned;
}

}  // namespace

bool ReadJpeg(const void* data, size_t size, Image* image) {
    *image = Image();
    if (size < 2 || size > 0xffffffffu) return false;
    jpeg_decompress_struct jpeg;
    JpegErrorManager errors;
    jpeg.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnJpegError;
    errors.base.emit_message = OnJpegMessage;
    errors.warned = false;
    jpeg_create_decompress(&jpeg);
    jpeg_mem_src(&jpeg, static_cast<const unsigned char*>(data), static_cast<unsigned long>(size));
    bool decoded = DecompressJpeg(&jpeg, &errors, image);
    jpeg_destroy_decompress(&jpeg);
    if (!decoded) {
        *image = Image();
        return false;
    }
    image->sourceFormat = D3DFMT_X8R8G8B8;
    image->fileFormat = ImageFileFormat::Jpeg;
    return true;
}

}  // namespace d3dx
