// Writes the fuzzers' seed files into a folder: small images of every kind the readers
// take, and vertex shader texts.
#include <cstdio>
#include <string>

#include "ImageFiles.h"

namespace {

// The folder must already exist, since fopen creates none and a file that cannot be opened is
// skipped. Binary mode keeps the bytes exact on platforms that translate line ends.
void Write(const std::string& path, const void* data, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) { Write(path, bytes.data(), bytes.size()); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: d3dx_fuzz_seeds IMAGE_DIR SHADER_DIR\n");
        return 2;
    }
    const std::string images = argv[1], shaders = argv[2];
    // Neither 13 nor 9 is a power of two, and a 24-bit row of 13 pixels takes 39 bytes, so the BMP
    // below needs row padding.
    d3dx::Image picture = image_files::MakePattern(13, 9, true);
    image_files::TgaOptions tga;
    Write(images + "/a32.tga", image_files::MakeTga(picture, tga));
    // The options accumulate, because the same object is reused: the 24-bit file is also
    // run-length coded and top to bottom, and the 16-bit one adds right to left to both.
    tga.runLength = true;
    tga.topToBottom = true;
    Write(images + "/a32rle.tga", image_files::MakeTga(picture, tga));
    tga.bitsPerPixel = 24;
    Write(images + "/rgb24rle.tga", image_files::MakeTga(picture, tga));
    tga.bitsPerPixel = 16;
    tga.rightToLeft = true;
    Write(images + "/x16.tga", image_files::MakeTga(picture, tga));
    Write(images + "/rgb.bmp", image_files::MakeBmp24(picture));
    Write(images + "/rgb.jpg", image_files::MakeJpeg(picture, 75));
    Write(images + "/rgba.png", image_files::MakePng(picture, true));
    const char* texts[] = {
        "vs.1.1\nm4x4 oPos, v0, c4\nmov oD0, v5\nadd  r0.x,v7.x,-c1.x\nmov oT0.x, r0.x\nmov oT0.y, v7.y\n",
        "vs.1.0 ; water\nm4x4 r0, v0, c4\nmov oPos, r0\nrcp r1.x, r0.z\nmad oT1.x, r0.x, c0.y, c0.z\n"
        "// mov oT0, v7\nadd oT0.xy, v7, c2\n",
        "vs.1.1\ndef c20, 1, -0.5, 2e1, .25\nmov a0.x, v1.x\nmov r0, c[a0.x + 3]\ndp4 oFog.x, r0, c[2 + a0.x]\n"
        "m3x2 oT7.xy, v15, c90\nexpp r11, v2.w\nlit oD1, r0\nmov oPts.x, c95.wzyx\n",
    };
    // Files are numbered from shader0.vsh, and the length taken from the string leaves out the
    // terminating zero.
    for (size_t i = 0; i < sizeof texts / sizeof texts[0]; ++i)
        Write(shaders + "/shader" + std::to_string(i) + ".vsh", texts[i], std::string(texts[i]).size());
    return 0;
}
