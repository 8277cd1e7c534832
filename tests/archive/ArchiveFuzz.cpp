// libFuzzer target: any bytes as an archive. Lists it, extracts the first listed members (with
// a password: plain members ignore it, encrypted ones go through the cipher) and a name that
// is never there (a walk to the end).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "archive/Archive.h"

namespace {

constexpr int kMaxMembersTried = 4;  // each try allocates a 1 MB window and decodes a member
constexpr size_t kMaxArchiveSize = 0xFFFFFFFFu;

void ExtractAndFree(MemoryFile* file, const char* name, const char* password) {
  char* data = nullptr;
  unsigned size = 0;
  if (ArchiveExtractFile(&data, &size, name, file, password) != 0) {
    // The block must be exactly the member: touch its last byte.
    if (size > 0) data[size - 1] ^= 1;
    std::free(data);
  } else if (data != nullptr || size != 0) {
    std::abort();  // failure must leave no block
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t length) {
  if (length > kMaxArchiveSize) return 0;
  MemoryFile file = {bytes, uint32_t(length), 0};
  ArchiveEntryInfo* list = nullptr;
  ArchiveListFiles(&file, &list);
  int tried = 0;
  for (const ArchiveEntryInfo* e = list; e != nullptr && tried < kMaxMembersTried; e = e->next, tried++) {
    ExtractAndFree(&file, e->name, "password");
  }
  ArchiveFreeFileList(list);
  ExtractAndFree(&file, "Texture/Eye.tga", nullptr);
  return 0;
}
