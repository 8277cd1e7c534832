/*
 * Checks that ReadWholeFile and WriteWholeFile carry bytes to and from disk unchanged and report
 * failure without leaving old data in the caller's vector. SampleBytes makes a predictable
 * pattern, ScratchFile puts it in a temporary file for the length of a test, and the result is
 * compared with the same pattern. The remaining tests cover null paths, missing folders and the
 * size cap.
 */
#include "base/WholeFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A file of its own in the temporary folder, removed afterwards.
class ScratchFile {
public:
    explicit ScratchFile(const std::vector<uint8_t>& bytes) {
        std::string pattern = (std::filesystem::temp_directory_path() / "whole-file-XXXXXX").string();
        // mkstemp writes the chosen name over the X characters, so it needs the string's own
        // buffer. It also creates the file, and its descriptor is closed because the stream below
        // opens the path again.
        const int fd = mkstemp(pattern.data());
        if (fd >= 0) close(fd);
        path_ = pattern;
        // The unnamed stream is destroyed at the end of the statement, so the bytes are flushed
        // before a test reads the file.
        std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    ~ScratchFile() { std::remove(path_.c_str()); }
    const char* Path() const { return path_.c_str(); }

private:
    std::string path_;
};

// Longer than one read chunk, with NULs and every byte value.
std::vector<uint8_t> SampleBytes(size_t size) {
    std::vector<uint8_t> bytes(size);
    // 7 shares no factor with 256, so 256 bytes in a row hold each value once; byte 37 is 259 -
    // 256 = 3.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
    return bytes;
}

} // namespace

TEST(WholeFile, ReadsEveryByteOfFilesOfAnySize) {
    for (size_t size : {size_t{0}, size_t{1}, size_t{16384}, size_t{40000}}) {
        const std::vector<uint8_t> expected = SampleBytes(size);
        ScratchFile file(expected);
        // The vector starts with content so that appending instead of replacing would show.
        std::vector<uint8_t> bytes = {1, 2, 3};
        EXPECT_TRUE(ReadWholeFile(file.Path(), &bytes)) << size;
        EXPECT_EQ(expected, bytes) << size;
    }
}

TEST(WholeFile, WrittenFileReadsBackAndReplacesTheOld) {
    ScratchFile file(SampleBytes(40000));
    // Both sizes are shorter than what the file held before, so a tail left from the old content
    // would make the comparison fail.
    for (size_t size : {size_t{100}, size_t{0}}) {
        const std::vector<uint8_t> expected = SampleBytes(size);
        EXPECT_TRUE(WriteWholeFile(file.Path(), expected.data(), expected.size())) << size;
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadWholeFile(file.Path(), &bytes)) << size;
        EXPECT_EQ(expected, bytes) << size;
    }
}

TEST(WholeFile, WriteToAMissingFolderOrNullPathFails) {
    const uint8_t byte = 1;
    EXPECT_FALSE(WriteWholeFile("/nonexistent-folder/none.bin", &byte, 1));
    EXPECT_FALSE(WriteWholeFile(nullptr, &byte, 1));
}

TEST(WholeFile, MissingFileOrNullPathFailsWithNoBytes) {
    std::vector<uint8_t> bytes = {1, 2, 3};
    EXPECT_FALSE(ReadWholeFile(nullptr, &bytes));
    EXPECT_TRUE(bytes.empty());
    bytes = {1};
    EXPECT_FALSE(ReadWholeFile("/nonexistent-folder/none.bin", &bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(WholeFile, FileOverTheCapIsRefusedWhole) {
    const std::vector<uint8_t> expected = SampleBytes(40000);
    ScratchFile file(expected);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(file.Path(), &bytes, expected.size()));
    EXPECT_EQ(expected, bytes);
    // One byte short of the file's size, and a cap inside the first chunk.
    for (size_t cap : {expected.size() - 1, size_t{100}, size_t{0}}) {
        // At the first cap, 39999, the vector still holds the 40000 bytes read above, so the check
        // for empty shows that a refusal clears it.
        EXPECT_FALSE(ReadWholeFile(file.Path(), &bytes, cap)) << cap;
        EXPECT_TRUE(bytes.empty()) << cap;
    }
}
