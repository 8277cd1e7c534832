// The generator: every member it promises, at the sizes the saver expects, the same bytes
// on every run, and the caustic sets within their size budget.

#include <filesystem>
#include <iostream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "EffectsTestSupport.h"
#include "media/effects/EffectsMedia.h"

namespace {

// 1572864 bytes, or 24 KB on average for each of the 64 files.
constexpr uintmax_t kCausticBudget = 1536 * 1024;  // both sets of 32 frames

std::string FreshScratchDir(const char* name)
{
    // The process id keeps test processes that run at the same time from deleting each other's
    // folder.
    const std::filesystem::path dir =
        std::filesystem::path(EFFECTS_SCRATCH_DIR) / (std::string(name) + "-" + std::to_string(getpid()));
    // Files left by an earlier process with the same id could otherwise stand in for a member the
    // generator failed to write.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

TEST(EffectsGenerator, TwoRunsWriteTheStagedBytesExactly)
{
    const std::string first = FreshScratchDir("run1"), second = FreshScratchDir("run2");
    ASSERT_TRUE(WriteEffectsMedia(first));
    ASSERT_TRUE(WriteEffectsMedia(second));
    for (const std::string& member : EffectImageMembers()) {
        std::vector<uint8_t> a, b, staged;
        ASSERT_TRUE(ReadWholeFile((first + "/" + member).c_str(), &a)) << member;
        ASSERT_TRUE(ReadWholeFile((second + "/" + member).c_str(), &b)) << member;
        ASSERT_TRUE(ReadWholeFile(StagedPath(member).c_str(), &staged)) << member;
        EXPECT_EQ(a, b) << member;
        // The staged files must come from the same generator, so a change to its output fails here
        // until they are made again.
        EXPECT_EQ(a, staged) << member;
    }
    // An ASSERT that fails above returns before this, so the folders of a failed run stay on disk
    // to look at.
    std::filesystem::remove_all(first);
    std::filesystem::remove_all(second);
}

TEST(EffectsGenerator, WritingIntoAMissingFolderFails)
{
    // Nothing here creates this folder, and the writer must report the failure rather than succeed
    // without output.
    EXPECT_FALSE(WriteSkyBox(std::string(EFFECTS_SCRATCH_DIR) + "/no-such-folder"));
}

TEST(EffectsGenerator, MembersDecodeAtTheirSizesAndFormats)
{
    uintmax_t causticBytes = 0;
    for (const std::string& member : EffectImageMembers()) {
        d3dx::Image image;
        ASSERT_TRUE(LoadStagedImage(member, &image)) << member;
        const bool sky = member.find("SkyBox") != std::string::npos;
        const bool caustic = member.find("CAUST") != std::string::npos;
        // Sky faces are 512 square and caustic frames 256; the smoke and the car lights, which
        // match neither name, are 128.
        const int side = sky ? 512 : (caustic ? 256 : 128);
        EXPECT_EQ(image.width, side) << member;
        EXPECT_EQ(image.height, side) << member;
        if (member.size() > 4 && member.compare(member.size() - 4, 4, ".tga") == 0) {
            // 32-bit with alpha: the texture table keeps it uncompressed in its own format.
            EXPECT_EQ(image.sourceFormat, D3DFMT_A8R8G8B8) << member;
        } else {
            EXPECT_EQ(image.fileFormat, d3dx::ImageFileFormat::Jpeg) << member;
        }
        // Counts the compressed size on disk, not the decoded pixels.
        if (caustic) causticBytes += std::filesystem::file_size(StagedPath(member));
    }
    // The limit is strict: a total of exactly 1572864 bytes fails.
    EXPECT_LT(causticBytes, kCausticBudget);
    std::cout << "caustic frames: " << causticBytes << " bytes\n";
}

}  // namespace
