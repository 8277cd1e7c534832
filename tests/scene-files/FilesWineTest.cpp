// On Windows the replacing rename must replace an existing file (the C library's rename
// refuses to), and the text forms are written with CR LF line breaks and read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "SceneFileSamples.h"
#include "scene/files/SafeFileWriter.h"

namespace {

// Each test writes a file in the working directory, reads it back raw in binary mode so that line
// breaks show as stored, and removes it. One drives the replacing writer directly in both forms;
// the other sends sample roads through WriteText and ParseText and compares their serialized
// bytes.
std::string ReadBytes(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST(SceneFilesOnWindows, ReplacingWriteReplacesAnExistingFile) {
    const char* path = "scene_files_wine_replace.bin";
    {
        // The inner block closes this stream before the replacement, since Windows can refuse to
        // replace a file that is still open.
        std::ofstream old(path, std::ios::binary);
        old << "the old file, longer than the new one";
    }
    const std::string fresh = "new\nbytes";
    EXPECT_EQ(WriteFileReplacing(path, fresh.data(), fresh.size(), FileForm::Binary), 0);
    EXPECT_EQ(ReadBytes(path), fresh) << "binary form: no CR added";
    EXPECT_EQ(WriteFileReplacing(path, fresh.data(), fresh.size(), FileForm::Text), 0);
    EXPECT_EQ(ReadBytes(path), "new\r\nbytes");
    EXPECT_EQ(std::fopen("scene_files_wine_replace.bin.tmp", "rb"), nullptr) << "no temporary left";
    std::remove(path);
}

TEST(SceneFilesOnWindows, TextFormsReadBackWithCrLf) {
    const char* path = "scene_files_wine_roads.txt";
    auto roads = std::make_unique<RoadManager>();
    samples::FillRoads(*roads);
    ASSERT_EQ(roads->WriteText(path), 0);
    const std::string text = ReadBytes(path);
    // Eight characters: road count 3, the first road's 7 points, each with its CR LF, and the
    // start of the texture name.
    EXPECT_EQ(text.substr(0, 8), "3\r\n7\r\nCa");
    auto loaded = std::make_unique<RoadManager>();
    ASSERT_EQ(loaded->ParseText(path), 0);
    EXPECT_EQ(loaded->Serialize(), roads->Serialize());
    std::remove(path);
}

} // namespace
