// Windows side of the media archive: LoadMediaData finds the "MediaData" resource that the
// packer made and the build linked into this very executable, and members extract from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

}  // namespace
