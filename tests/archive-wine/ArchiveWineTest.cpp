// Windows side of the media archive: LoadMediaData finds the "MediaData" resource that the
// packer made and the build linked into this very executable, and members extract from it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "archive/Archive.h"
#include "resources/ResourceIds.h"

namespace {

std::string ExtractText(MemoryFile* archive, const char* name) {
  char* data = nullptr;
  unsigned size = 0;
  if (!ArchiveExtractFile(&data, &size, name, archive, "")) return "<not extracted>";
  std::string text(data, size);
  std::free(data);
  return text;
}

TEST(ArchiveResource, MembersExtractFromTheExecutablesOwnResource) {
  MemoryFile archive;
  LoadMediaData(&archive, IDR_MEDIA_ARCHIVE);
  ASSERT_NE(archive.data, nullptr);
  EXPECT_GT(archive.size, 7u);
  EXPECT_EQ(archive.offset, 0u);
  EXPECT_EQ(ExtractText(&archive, "Data/hello.txt"), "Hello from the executable's own resource.\r\n");
  EXPECT_EQ(ExtractText(&archive, "digits_DIGIT_0.TXT"), "digit zero");
  EXPECT_EQ(ExtractText(&archive, "Data\\hello.txt"), "Hello from the executable's own resource.\r\n");
}

TEST(ArchiveResource, AMissingResourceGivesAnEmptyDescriptor) {
  MemoryFile archive = {reinterpret_cast<const unsigned char*>("x"), 1, 1};
  LoadMediaData(&archive, IDR_CLOCK_ARCHIVE);  // this program carries no clock archive
  EXPECT_EQ(archive.data, nullptr);
  EXPECT_EQ(archive.size, 0u);
  EXPECT_EQ(archive.offset, 0u);
  char* data = nullptr;
  unsigned size = 0;
  EXPECT_EQ(ArchiveExtractFile(&data, &size, "Data/hello.txt", &archive, nullptr), 0);
  EXPECT_EQ(data, nullptr);
}

// The reader as the Windows build compiles it, on compressed members of the real archives
// (under Wine the Unix path of the test data resolves through drive Z:).
TEST(ArchiveWindowsBuild, CompressedMembersDecode) {
  const struct {
    const char* archive;
    const char* member;
    unsigned size;
  } cases[] = {
      {"zxtune/test_v2.rar", "p3.bin", 16384},
      {"zxtune/test_v2.rar", "pMM.bin", 16384},
      {"zxtune/test_v2solid5.rar", "p5_solid.bin", 16384},
      {"zxtune/mm.rar", "1.M", 99072},
      {"junrar/BoatModernEnglish-regular-unpack20.rar", "BoatModernEnglish.wav", 56464},
      {"junrar/rar20-password-compressed.rar", "SECRET.TXT", 87},
      {"junrar/rar20-password-stored.rar", "SECRET.TXT", 87},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.archive);
    const std::string path = std::string(ARCHIVE_TESTDATA_DIR) + "/" + c.archive;
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) GTEST_SKIP() << "test archives not found at " << ARCHIVE_TESTDATA_DIR;
    std::vector<unsigned char> bytes;
    unsigned char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(in);
    MemoryFile archive = {bytes.data(), unsigned(bytes.size()), 0};
    char* data = nullptr;
    unsigned size = 0;
    EXPECT_EQ(ArchiveExtractFile(&data, &size, c.member, &archive, "password"), 1);
    EXPECT_EQ(size, c.size);
    std::free(data);
  }
}

}  // namespace
