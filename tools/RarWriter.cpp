/*
 * Appends archive blocks to the end of a caller's buffer, so the order of calls is the order in
 * the archive: marker, main header, members, end block. Each header is built in three steps:
 * BeginHeader leaves zeros for CRC and size, the block's own fields follow, and SealHeader fills
 * the gaps. Payload bytes go in only after sealing, so neither value covers them.
 */
#include "tools/RarWriter.h"

#include "archive/Crc32.h"

namespace {

const uint8_t kMarker[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
constexpr uint16_t kFlagHasData = 0x8000;
constexpr uint16_t kEndBlockFlags = 0x4000;

// Low byte first, whatever the host's byte order; bits above 16 are dropped. Through Put32,
// 0x00210000 becomes 00 00 21 00.
void Put16(ByteBuffer& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void Put32(ByteBuffer& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Finishes a header that starts at `start`: its size at offset 5 and the low 16 bits of the
// CRC-32 of everything after the CRC field.
void SealHeader(ByteBuffer& out, size_t start) {
  const size_t size = out.size() - start;
  out[start + 5] = uint8_t(size);
  out[start + 6] = uint8_t(size >> 8);
  // The size bytes must be in place by now because the CRC covers them. A 13-byte main header
  // stores 13 and checksums its last 11 bytes.
  const uint32_t crc = RarCrc32(out.data() + start + 2, size - 2);
  out[start] = uint8_t(crc);
  out[start + 1] = uint8_t(crc >> 8);
}

void BeginHeader(ByteBuffer& out, uint8_t type, uint16_t flags) {
  Put16(out, 0);  // CRC, sealed later
  out.push_back(type);
  Put16(out, flags);
  Put16(out, 0);  // size, sealed later
}

}  // namespace

uint32_t RarCrc32(const uint8_t* data, size_t size) {
  Crc32BuildTable();
  return ~Crc32Update(0xFFFFFFFFu, data, unsigned(size));
}

void RarWriteMarker(ByteBuffer& out) { out.insert(out.end(), kMarker, kMarker + 7); }

void RarWriteMainHeader(ByteBuffer& out, uint16_t flags, uint16_t extraBytes) {
  const size_t start = out.size();
  BeginHeader(out, 0x73, flags);
  Put16(out, 0);
  Put32(out, 0);
  out.insert(out.end(), extraBytes, 0);
  SealHeader(out, start);
}

void RarWriteFileHeader(ByteBuffer& out, const RarFileHeaderFields& f, const ByteBuffer& payload) {
  const size_t start = out.size();
  BeginHeader(out, 0x74, f.flags);
  Put32(out, f.packedSize);
  Put32(out, f.unpackedSize);
  out.push_back(f.hostSystem);
  Put32(out, f.fileCrc);
  Put32(out, f.fileTime);
  out.push_back(f.unpackVersion);
  out.push_back(f.method);
  // The fixed fields take 32 bytes, so a 5-byte name with no extra header gives a header size of
  // 37.
  Put16(out, uint32_t(f.name.size()));
  Put32(out, f.attributes);
  out.insert(out.end(), f.name.begin(), f.name.end());
  out.insert(out.end(), f.extraHeader.begin(), f.extraHeader.end());
  SealHeader(out, start);
  out.insert(out.end(), payload.begin(), payload.end());
}

void RarWriteStoredFile(ByteBuffer& out, const std::string& name, const ByteBuffer& data) {
  RarFileHeaderFields f;
  f.name = name;
  f.packedSize = f.unpackedSize = uint32_t(data.size());
  f.fileCrc = RarCrc32(data.data(), data.size());
  RarWriteFileHeader(out, f, data);
}

void RarWriteFolder(ByteBuffer& out, const std::string& name) {
  RarFileHeaderFields f;
  f.name = name;
  f.flags = kRarFolderFlags;
  f.attributes = kRarAttributeFolder;
  RarWriteFileHeader(out, f, ByteBuffer());
}

void RarWriteBlock(ByteBuffer& out, uint8_t type, uint16_t flags, const ByteBuffer& header,
                   const ByteBuffer& data) {
  const size_t start = out.size();
  // The flag and the size field below depend on the same test, so they appear together. With 3
  // header bytes and 10 data bytes, the header size is 7 + 4 + 3 = 14.
  if (!data.empty()) flags |= kFlagHasData;
  BeginHeader(out, type, flags);
  if (!data.empty()) Put32(out, uint32_t(data.size()));
  out.insert(out.end(), header.begin(), header.end());
  SealHeader(out, start);
  out.insert(out.end(), data.begin(), data.end());
}

void RarWriteEndBlock(ByteBuffer& out) { RarWriteBlock(out, 0x7B, kEndBlockFlags, ByteBuffer(), ByteBuffer()); }

// The member writers store names as given, so a path with '/' has to be converted here first.
std::string RarStoredName(const std::string& relativePath) {
  std::string name = relativePath;
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  return name;
}
