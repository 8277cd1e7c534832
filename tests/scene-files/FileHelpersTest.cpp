// The shared pieces of the three file forms: the replacing writer, the text lines and the
// token reader.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "scene/files/SafeFileWriter.h"
#include "scene/files/TextLines.h"
#include "scene/files/TextTokens.h"

namespace {

// These tests take the file helpers one at a time, using real files in a TempFolder where a file
// is involved. The writer tests put kOld on disk first: after a success only the new contents may
// remain, after a failure only the old, and the folder listing shows any temporary left behind.
// The token reader mostly gets its text from memory and must leave the caller's variable alone
// when a read fails. The line writer's floats go back through the token reader, which ties the two
// formats together.
const std::string kOld = "the old file, whole";

TEST(SafeFileWriter, ReplacesTheFileAndLeavesNoTemporary) {
    TempFolder folder;
    const std::string path = folder.File("Map.emp");
    WriteBytes(path, kOld);
    const std::string fresh(5000, 'n');
    EXPECT_EQ(WriteFileReplacing(path.c_str(), fresh.data(), fresh.size(), FileForm::Binary), 0);
    EXPECT_EQ(ReadBytes(path), fresh);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Map.emp"});
    // Empty contents make an empty file, not a failure.
    EXPECT_EQ(WriteFileReplacing(path.c_str(), nullptr, 0, FileForm::Binary), 0);
    EXPECT_EQ(ReadBytes(path), "");
}

TEST(SafeFileWriter, FailureIsReportedAndLeavesTheOldFileWhole) {
    TempFolder folder;
    const std::string old = folder.File("old.evd");
    WriteBytes(old, kOld);
    const std::string directory = folder.File("folder.evd");
    // A folder under the target name cannot be replaced by a file, so the writer has to report the
    // failure and leave the folder in place.
    std::filesystem::create_directory(directory);
    const std::string missing = folder.File("no-such-folder/x.evd");
    const std::string bytes(100, 'b');
    const struct {
        const char* what;
        const char* path;
    } cases[] = {
        {"target in a missing folder", missing.c_str()},
        {"target is a folder", directory.c_str()},
        {"empty path", ""},
        {"no path", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WriteFileReplacing(c.path, bytes.data(), bytes.size(), FileForm::Binary), E_FAIL);
    }
    EXPECT_TRUE(std::filesystem::is_directory(directory));
    EXPECT_EQ(ReadBytes(old), kOld);
    std::vector<std::string> names = folder.Names();
    // Sorted so that the comparison does not depend on the order in which the folder is listed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"folder.evd", "old.evd"}));
}

// A write that the file system refuses part way (here the file-size limit, as a full disk
// would) fails the save instead of leaving a cut-off file in place of the old one.
TEST(SafeFileWriter, ShortWriteLeavesTheOldFileWhole) {
    TempFolder folder;
    const std::string path = folder.File("Road.erd");
    WriteBytes(path, kOld);
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, because an unprivileged process could not raise a lowered
    // hard limit again. The 100000 bytes below pass 4096, so the write fails after part of the
    // data can be on disk.
    small.rlim_cur = 4096;
    // By default SIGXFSZ ends the process. Ignored, it lets the write return an error that the
    // writer can report.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string big(100000, 'x');
    const HRESULT result = WriteFileReplacing(path.c_str(), big.data(), big.size(), FileForm::Binary);
    // The limit is lifted before the signal's handler comes back and before any check runs, so a
    // failing check can still write its output and later tests are not limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(result, E_FAIL);
    EXPECT_EQ(ReadBytes(path), kOld);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Road.erd"});
}

TEST(TextTokenReader, ReadsCheckedTokensAcrossAnyWhiteSpace) {
    TextTokenReader reader;
    reader.SetText(" 12\r\n-3\t0.1  2147483647 -2147483648 1e3 word\n");
    int32_t a = 0, b = 0, big = 0, small = 0;
    float f = 0.0f, g = 0.0f;
    // Exactly four letters and the NUL: a word that fills its field is still accepted.
    char word[5];
    // && runs from left to right and stops at the first failure, so the tokens are read in the
    // order of the text.
    EXPECT_TRUE(reader.ReadInt(a) && reader.ReadInt(b) && reader.ReadFloat(f) && reader.ReadInt(big) &&
                reader.ReadInt(small) && reader.ReadFloat(g) && reader.ReadWord(word, sizeof(word)));
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, -3);
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(big, INT32_MAX);
    EXPECT_EQ(small, INT32_MIN);
    EXPECT_EQ(g, 1000.0f);
    EXPECT_STREQ(word, "word");
    EXPECT_FALSE(reader.ReadInt(a)) << "no token left";
    // A failed read keeps the value of the last good one.
    EXPECT_EQ(a, 12);
}

TEST(TextTokenReader, RefusesMalformedTokens) {
    const struct {
        const char* text;
        const char* what;
    } ints[] = {{"2147483648", "over int32"}, {"-2147483649", "under int32"}, {"12x", "trailing letters"},
                {"1.5", "a float"},           {"x", "a word"},                 {"", "nothing"}};
    for (const auto& c : ints) {
        TextTokenReader reader;
        reader.SetText(c.text);
        // 77 is in none of the texts, so any write by a failed read would show.
        int32_t value = 77;
        EXPECT_FALSE(reader.ReadInt(value)) << c.what;
        EXPECT_EQ(value, 77);
    }
    // The whole token must be a number: "3f" is refused although its start would convert to 3.
    const char* floats[] = {"1.5.5", "abc", "3f", ""};
    for (const char* text : floats) {
        TextTokenReader reader;
        reader.SetText(text);
        float value = 7.0f;
        EXPECT_FALSE(reader.ReadFloat(value)) << '"' << text << '"';
        EXPECT_EQ(value, 7.0f);
    }
    TextTokenReader reader;
    // Four letters need five bytes with the NUL, and the field has four. Its old contents must
    // stay, not a shortened "abc".
    reader.SetText("abcd");
    char word[4] = "xyz";
    EXPECT_FALSE(reader.ReadWord(word, sizeof(word))) << "a word longer than its field";
    EXPECT_STREQ(word, "xyz");
}

TEST(TextTokenReader, FileThatCannotBeOpenedFails) {
    TempFolder folder;
    TextTokenReader reader;
    EXPECT_FALSE(reader.LoadFile(folder.File("missing.txt").c_str()));
    EXPECT_FALSE(reader.LoadFile(nullptr));
}

TEST(TextLineWriter, FloatsKeepNineDigitsAndReadBackExactly) {
    // Nine significant digits are enough to tell any two floats apart. The list adds the largest
    // float, a small exponent and negative zero to the plain values.
    const float values[] = {0.1f, 1.0f / 3.0f, 14454.0f, -1155.0f, 1e-7f, 123456789.0f, 3.40282347e38f, -0.0f};
    TextLineWriter text;
    for (float v : values) text.Float(v);
    text.EndLine();
    // 29 characters are 11 + 1 + 11 + 1 + 5: two floats that need all nine digits, and a whole
    // number written without a decimal point or zeros.
    EXPECT_EQ(text.Text().substr(0, 29), "0.100000001 0.333333343 14454");
    TextTokenReader reader;
    reader.SetText(text.Text());
    for (float v : values) {
        float back = 0.0f;
        ASSERT_TRUE(reader.ReadFloat(back));
        // The bytes are compared because == would accept 0.0 for -0.0.
        EXPECT_EQ(std::memcmp(&back, &v, sizeof(v)), 0) << v;
    }
}

TEST(TextLineWriter, SingleWordsOnly) {
    // A name with white space in it would read back as several tokens, and an empty one as none,
    // so every later value would move.
    EXPECT_TRUE(IsSingleWord("tower.esa"));
    EXPECT_FALSE(IsSingleWord(""));
    EXPECT_FALSE(IsSingleWord("two words"));
    EXPECT_FALSE(IsSingleWord("tab\there"));
    EXPECT_FALSE(IsSingleWord(nullptr));
}

} // namespace
