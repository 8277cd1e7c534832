// Helpers of the archive tests: files of the real test archives, one extraction as a value,
// archives built in memory, and a bit writer for hand-made compressed streams.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "archive/Archive.h"
#include "tools/RarWriter.h"

std::string TestDataPath(const std::string& relative);
ByteBuffer ReadFileBytes(const std::string& path);
MemoryFile MemoryFileOf(const ByteBuffer& bytes);

struct Extraction {
  int result = 0;
  bool gotBlock = false;  // *data was not NULL
  ByteBuffer bytes;
  unsigned size = 0;
};
Extraction Extract(const ByteBuffer& archive, const std::string& name, const char* password = nullptr);
Extraction Extract(MemoryFile* archive, const std::string& name, const char* password = nullptr);

// Marker and a 13-byte main header.
ByteBuffer NewArchive(uint16_t mainFlags = 0);
ByteBuffer BytesOf(const std::string& text);

// The fields of a file header at `offset` (the offset of its block) in an archive.
constexpr size_t kFieldFlags = 3;
constexpr size_t kFieldPackedSize = 7;
constexpr size_t kFieldUnpackedSize = 11;
constexpr size_t kFieldFileCrc = 16;
void Patch16(ByteBuffer& bytes, size_t at, uint16_t value);
void Patch32(ByteBuffer& bytes, size_t at, uint32_t value);
uint32_t Read32(const ByteBuffer& bytes, size_t at);
// Offset of the block of the first file header whose name is `name` (exactly), or npos.
size_t FindFileHeader(const ByteBuffer& archive, const std::string& name);

// Most significant bit first, as the decoder reads.
class BitWriter {
 public:
  void Put(uint32_t value, unsigned bits);
  ByteBuffer Finish();  // pads the last byte with zeros

 private:
  ByteBuffer bytes_;
  uint32_t pending_ = 0;
  unsigned pendingBits_ = 0;
};
