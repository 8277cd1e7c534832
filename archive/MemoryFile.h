// An archive held in memory (a locked resource or a file read by a tool) and the one
// bounds-checked read that every byte of it goes through.
#pragma once
#include <cstdint>

struct MemoryFile {
  const unsigned char* data;  // first byte of the archive; NULL when the resource is missing
  uint32_t size;              // length in bytes
  uint32_t offset;            // read position; every read advances it
};

// Copies len bytes at the read position to dst and advances it. Reads nothing and returns 0
// when len is 0 or the bytes are not all there; otherwise returns len.
unsigned MemoryFileRead(MemoryFile* file, void* dst, unsigned len);
