#include "archive/MemoryFile.h"

#include <cstring>

unsigned MemoryFileRead(MemoryFile* file, void* dst, unsigned len) {
  // 64-bit sum: offset + len must not wrap past the end.
  if (len == 0 || file->data == nullptr || uint64_t(file->offset) + len > file->size) return 0;
  std::memcpy(dst, file->data + file->offset, len);
  file->offset += len;
  return len;
}
