// Readers of outside bytes against damaged input: many deterministic mutations of
// valid files and shader texts. Each must end in a clean result; the sanitizers
// catch any read outside the bytes given.

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "ImageFiles.h"
#include "d3dx/Image.h"
#include "d3dx/ShaderAssembler.h"

namespace {

// Mutations for each image file; the shader text gets four times as many.
constexpr int kMutationsPerFile = 1500;

// Truncates, or overwrites one to four bytes with random values.
template <typename Bytes>
Bytes Mutate(const Bytes& original, std::mt19937& random, const std::string& alphabet = std::string()) {
    // Works on a copy, for any container with value_type, resize and indexing, such as a byte
    // vector or a string. The original must not be empty, because its size is used as a divisor.
    Bytes mutated = original;
    if (random() % 4 == 0) {
        // The new length lies between 0 and size - 1, so this branch always shortens the input and
        // can empty it.
        mutated.resize(random() % original.size());
        return mutated;
    }
    int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) {
        // Positions may repeat and a drawn value may equal the old one, so fewer bytes than
        // changes can differ.
        size_t at = random() % mutated.size();
        // Without an alphabet the cast keeps the low bits of the draw, giving any byte value. With
        // one, the damage stays within characters the grammar knows and gets further into the
        // parser.
        mutated[at] = alphabet.empty() ? static_cast<typename Bytes::value_type>(random())
                                       : alphabet[random() % alphabet.size()];
    }
    return mutated;
}

// Damage may still leave a decodable file, so either outcome passes as long as the image agrees
// with it: whole on success, empty on failure.
TEST(MalformedInput, DamagedImageFilesDecodeCleanlyOrFail) {
    d3dx::Image picture = image_files::MakePattern(24, 16, true);
    image_files::TgaOptions rle;
    rle.runLength = true;
    image_files::TgaOptions sixteen;
    sixteen.bitsPerPixel = 16;
    const std::vector<std::vector<uint8_t>> files = {
        image_files::MakeJpeg(picture, 80),          image_files::MakePng(picture, true),
        image_files::MakeTga(picture, rle),          image_files::MakeTga(picture, sixteen),
        image_files::MakeBmp24(picture),
    };
    // The seed is fixed and std::mt19937 yields the same sequence everywhere, so a failure
    // repeats. One generator serves all files in turn, so adding a file or changing the count
    // shifts the damage done to the later ones.
    std::mt19937 random(12345);
    for (const std::vector<uint8_t>& file : files)
        for (int i = 0; i < kMutationsPerFile; ++i) {
            std::vector<uint8_t> damaged = Mutate(file, random);
            d3dx::Image image;
            if (d3dx::DecodeImage(damaged.data(), damaged.size(), &image)) {
                ASSERT_GE(image.width, 1);
                ASSERT_GE(image.height, 1);
                // Both factors are widened first, so a huge size claimed by a damaged header
                // cannot overflow int in the check itself.
                ASSERT_EQ(image.pixels.size(), size_t(image.width) * size_t(image.height));
            } else {
                ASSERT_TRUE(image.pixels.empty());
            }
        }
}

TEST(MalformedInput, DamagedShaderTextAssemblesOrFailsWithAMessage) {
    const std::string text =
        "vs.1.1 ; ribbon\n"
        "def c30, 1.0, -0.5, 2e1, .25\n"
        "m4x4 oPos, v0, c4\n"
        "mov a0.x, v1.x\n"
        "mad r1.xyz, -v3.zyxw, c[a0.x + 12], r0\n"
        "// comment\n"
        "mov oT0.xy, c[3 + a0.x].w\n"
        "dp4 oFog.x, r1, c2\n";
    // Digits, register and mask letters, punctuation and white space, so that many mutations are
    // near misses rather than plain garbage.
    const std::string alphabet = "0123456789abcrvxyzwmoDTP.,[]+-;/ \n\t\r";
    std::mt19937 random(6789);
    int assembled = 0;
    for (int i = 0; i < kMutationsPerFile * 4; ++i) {
        std::string damaged = Mutate(text, random, alphabet);
        d3dx::AssembledShader shader;
        std::string error;
        if (d3dx::AssembleVertexShader(damaged.data(), damaged.size(), true, &shader, &error)) {
            ++assembled;
            // The low byte is masked out because a mutation can turn vs.1.1 into vs.1.0, whose
            // version token is 0xFFFE0100 instead of 0xFFFE0101.
            ASSERT_EQ(shader.tokens.front() & 0xFFFFFF00u, 0xFFFE0100u);
            ASSERT_EQ(shader.tokens.back(), d3dx::kShaderEndToken);
        } else {
            // A message must open with the line it concerns; an empty message fails here as well.
            ASSERT_EQ(error.compare(0, 5, "line "), 0) << error;
            ASSERT_TRUE(shader.tokens.empty());
        }
    }
    // Without this the loop would also pass if the assembler refused everything.
    EXPECT_GT(assembled, 0);  // some mutations stay valid (comments, numbers)
}

}  // namespace
