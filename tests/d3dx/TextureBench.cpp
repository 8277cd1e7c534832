// Benchmark (not a test): 512x512 JPEG and TGA textures through the whole texture
// path (decode, convert, box mips, DXT compression) against libjpeg's decode alone.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "ImageFiles.h"
#include "d3dx/D3dxTexture.h"
#include "d3dx/Image.h"
#include "d3dx/PixelFormat.h"
#include "d3dx/TextureLevels.h"
#include "d3dx/TexturePlan.h"

namespace {

constexpr int kSide = 512;
constexpr int kTextures = 8;
constexpr int kRounds = 3;

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A picture with gradients and noise, so that JPEG and DXT have real work.
d3dx::Image NoisyPattern(int seed) {
    d3dx::Image image = image_files::MakePattern(kSide, kSide, true);
    // Reseeding for each picture makes its noise depend on the seed alone, so with the same C
    // library each run times the same eight pictures.
    std::srand(static_cast<unsigned>(seed));
    // The mask leaves alpha alone and flips only the low four bits of a colour byte, so a channel
    // moves by at most 15: 0x40 can become anything from 0x40 to 0x4f.
    for (uint32_t& p : image.pixels) p ^= static_cast<uint32_t>(std::rand() & 0x0f0f0f);
    return image;
}

// Gives the level filler plain memory in place of a locked texture. One buffer serves every level,
// so a pointer from LockLevel holds only until the next LockLevel, and earlier levels are
// overwritten.
class MemoryLevels : public d3dx::LevelTarget {
public:
    explicit MemoryLevels(const d3dx::TexturePlan& plan) : plan_(plan) {}
    HRESULT LockLevel(UINT level, uint8_t** bits, size_t* pitch) override {
        // Both sides halve per level but stop at 1, so a 512x64 plan has 8x1 at level 6 and 1x1 at
        // level 9.
        int w = std::max<int>(1, plan_.width >> level), h = std::max<int>(1, plan_.height >> level);
        *pitch = d3dx::FormatRowBytes(plan_.format, w);
        // Rows are counted by format, since a DXT row is a row of 4x4 blocks: 512x512 in DXT5 is
        // 128 rows of 2048 bytes. When level 0 comes first, later calls only shrink the vector and
        // cost no allocation.
        memory_.resize(*pitch * d3dx::FormatRowCount(plan_.format, h));
        *bits = memory_.data();
        return S_OK;
    }
    void UnlockLevel(UINT) override {}

private:
    d3dx::TexturePlan plan_;
    std::vector<uint8_t> memory_;
};

// libjpeg alone: decode to RGB scanlines, nothing else.
bool DecodeWithLibjpegOnly(const std::vector<uint8_t>& file, std::vector<uint8_t>* rgb) {
    jpeg_decompress_struct jpeg;
    jpeg_error_mgr errors;
    // The error manager must be in place before jpeg_create_decompress, which can already report
    // errors through it. Its standard handler ends the process on a fatal error, so the function
    // has no failure to return.
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&jpeg);
    jpeg_mem_src(&jpeg, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&jpeg, TRUE);
    // This has to stand between the two calls: jpeg_read_header sets the default colour space, and
    // jpeg_start_decompress fixes the choice. RGB gives the three bytes per pixel that the sizes
    // below count on.
    jpeg.out_color_space = JCS_RGB;
    jpeg_start_decompress(&jpeg);
    rgb->resize(static_cast<size_t>(jpeg.output_width) * jpeg.output_height * 3);
    while (jpeg.output_scanline < jpeg.output_height) {
        // jpeg_read_scanlines advances output_scanline itself, so the row address is worked out
        // afresh on each pass and the loop needs no counter.
        JSAMPROW row = rgb->data() + static_cast<size_t>(jpeg.output_scanline) * jpeg.output_width * 3;
        jpeg_read_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_decompress(&jpeg);
    jpeg_destroy_decompress(&jpeg);
    return true;
}

struct Timings {
    double decode = 0;  // our reader alone
    double full = 0;    // decode + convert + mips + DXT
};

// Both times run from the same start, so full contains decode. The allocations for the image and
// the levels are counted too.
Timings TimeTexturePath(const std::vector<uint8_t>& file, D3DFORMAT format) {
    Timings t;
    Clock::time_point start = Clock::now();
    d3dx::Image image;
    if (!d3dx::DecodeImage(file.data(), file.size(), &image)) {
        std::fprintf(stderr, "decode failed\n");
        std::exit(1);
    }
    t.decode = MillisecondsSince(start);
    d3dx::TexturePlan plan;
    // Zero sizes and levels ask for the image's own size and a full chain, ten levels for a side
    // of 512. The predicate accepts every format, so the requested one is not replaced by a
    // fallback.
    d3dx::PlanTexture(0, 0, 0, format, image.width, image.height, image.sourceFormat, d3dx::TextureLimits(),
                      [](D3DFORMAT) { return true; }, &plan);
    MemoryLevels memory(plan);
    d3dx::FillTextureLevels(image, plan, D3DX_DEFAULT, D3DX_DEFAULT, 0, &memory);
    t.full = MillisecondsSince(start);
    return t;
}

}  // namespace

int main() {
    std::vector<std::vector<uint8_t>> jpegs, tgas;
    for (int i = 0; i < kTextures; ++i) {
        d3dx::Image picture = NoisyPattern(i + 1);
        jpegs.push_back(image_files::MakeJpeg(picture, 90));
        image_files::TgaOptions options;
        // Odd indices are run-length coded, which makes four of the eight TGA files RLE.
        options.runLength = (i % 2) == 1;
        tgas.push_back(image_files::MakeTga(picture, options));
    }
    double floor = 0, jpegDecode = 0, jpegFull = 0, jpegPlain = 0, tgaDecode = 0, tgaFull = 0;
    std::vector<uint8_t> rgb;
    for (int round = 0; round < kRounds; ++round)
        for (int i = 0; i < kTextures; ++i) {
            // The floor is taken on the same file and in the same round as the full path, so a
            // change in the machine's speed touches both sides of the comparison.
            Clock::time_point start = Clock::now();
            DecodeWithLibjpegOnly(jpegs[i], &rgb);
            floor += MillisecondsSince(start);
            Timings jpeg = TimeTexturePath(jpegs[i], D3DFMT_DXT5);  // the table's first DXT choice
            jpegDecode += jpeg.decode;
            jpegFull += jpeg.full;
            jpegPlain += TimeTexturePath(jpegs[i], D3DFMT_X8R8G8B8).full;
            Timings tga = TimeTexturePath(tgas[i], D3DFMT_DXT5);
            tgaDecode += tga.decode;
            tgaFull += tga.full;
        }
    // Each sum below has gathered 3 * 8 = 24 timings, so one divisor serves them all.
    const double n = kRounds * kTextures;
    std::printf("textures: %d x %d, %d JPEG (quality 90) and %d TGA (32-bit, half RLE), %d rounds\n", kSide, kSide,
                kTextures, kTextures, kRounds);
    std::printf("JPEG  libjpeg decode alone (floor) : %7.2f ms/texture\n", floor / n);
    std::printf("JPEG  our decode to ARGB           : %7.2f ms/texture\n", jpegDecode / n);
    // The overhead is a difference of averages, while the factor is a ratio of sums in which n
    // cancels. Sums of 48 ms for the floor and 120 ms for the full path would print 5.00, 3.00 and
    // x2.50.
    std::printf("JPEG  decode+convert+mips+DXT5     : %7.2f ms/texture  (overhead over floor %.2f ms, x%.2f)\n",
                jpegFull / n, (jpegFull - floor) / n, jpegFull / floor);
    std::printf("JPEG  decode+convert+mips, X8R8G8B8: %7.2f ms/texture  (so DXT5 costs %.2f ms)\n", jpegPlain / n,
                (jpegFull - jpegPlain) / n);
    std::printf("TGA   our decode to ARGB           : %7.2f ms/texture\n", tgaDecode / n);
    std::printf("TGA   decode+convert+mips+DXT5     : %7.2f ms/texture\n", tgaFull / n);
    return 0;
}
