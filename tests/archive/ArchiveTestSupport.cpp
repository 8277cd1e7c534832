/*
 * Builds small archives in memory, damages chosen bytes in them and runs extractions whose outcome
 * a test can compare. A test usually starts from NewArchive, appends blocks, and may find a header
 * with FindFileHeader and alter it with the patch functions. Extract then points a MemoryFile at
 * the bytes and returns a result with its own copy of the member. BitWriter separately packs
 * values into bytes, highest bit first.
 */
#include "tests/archive/ArchiveTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

std::string TestDataPath(const std::string& relative) { return std::string(ARCHIVE_TESTDATA_DIR) + "/" + relative; }

// A file that cannot be opened gives an empty buffer, not an error.
ByteBuffer ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return ByteBuffer(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The result borrows the buffer, which must outlive it and not be resized meanwhile.
MemoryFile MemoryFileOf(const ByteBuffer& bytes) {
  MemoryFile file;
  file.data = bytes.data();
  file.size = uint32_t(bytes.size());
  file.offset = 0;
  return file;
}

Extraction Extract(MemoryFile* archive, const std::string& name, const char* password) {
  Extraction e;
  char* data = reinterpret_cast<char*>(&e);  // not NULL: the call must clear it on failure
  e.size = 12345;
  e.result = ArchiveExtractFile(&data, &e.size, name.c_str(), archive, password);
  e.gotBlock = data != nullptr;
  if (data != nullptr) {
    e.bytes.assign(data, data + e.size);
    std::free(data);
  }
  return e;
}

Extraction Extract(const ByteBuffer& archive, const std::string& name, const char* password) {
  MemoryFile file = MemoryFileOf(archive);
  return Extract(&file, name, password);
}

ByteBuffer NewArchive(uint16_t mainFlags) {
  ByteBuffer out;
  RarWriteMarker(out);
  RarWriteMainHeader(out, mainFlags);
  return out;
}

ByteBuffer BytesOf(const std::string& text) { return ByteBuffer(text.begin(), text.end()); }

// Low byte first: 5000 (0x1388) is written as 88 13. The bytes must already exist, as nothing is
// appended.
void Patch16(ByteBuffer& bytes, size_t at, uint16_t value) {
  bytes[at] = uint8_t(value);
  bytes[at + 1] = uint8_t(value >> 8);
}

void Patch32(ByteBuffer& bytes, size_t at, uint32_t value) {
  Patch16(bytes, at, uint16_t(value));
  Patch16(bytes, at + 2, uint16_t(value >> 16));
}

uint32_t Read32(const ByteBuffer& bytes, size_t at) {
  return uint32_t(bytes[at]) | (uint32_t(bytes[at + 1]) << 8) | (uint32_t(bytes[at + 2]) << 16) |
         (uint32_t(bytes[at + 3]) << 24);
}

size_t FindFileHeader(const ByteBuffer& archive, const std::string& name) {
  // Tries every byte offset instead of following block sizes, so it does not depend on those sizes
  // being right. The bound keeps the 32 fixed bytes and the name inside the buffer.
  for (size_t at = 0; at + 32 + name.size() <= archive.size(); at++) {
    const size_t nameSize = archive[at + 26] | (archive[at + 27] << 8);
    if (archive[at + 2] == 0x74 && nameSize == name.size() &&
        std::equal(name.begin(), name.end(), archive.begin() + long(at) + 32)) {
      return at;
    }
  }
  return std::string::npos;
}

// Takes the low bits of the value, at most 32, from the highest down.
void BitWriter::Put(uint32_t value, unsigned bits) {
  for (unsigned i = bits; i > 0; i--) {
    pending_ = (pending_ << 1) | ((value >> (i - 1)) & 1);
    if (++pendingBits_ == 8) {
      bytes_.push_back(uint8_t(pending_));
      pending_ = 0;
      pendingBits_ = 0;
    }
  }
}

ByteBuffer BitWriter::Finish() {
  // Zeros fill the last byte: Put(5, 3) and then Finish give 10100000, or 0xA0. A full last byte
  // gets no padding.
  if (pendingBits_ > 0) Put(0, 8 - pendingBits_);
  return bytes_;
}
