// Writes RAR 2.0 archives with stored members: what the build packs into the executable's
// "MediaData" resources, and the small archives the reader's tests are made of.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using ByteBuffer = std::vector<uint8_t>;

constexpr uint16_t kRarFileFlags = 0x8080;    // data follows; 1 MB dictionary bits, as the archiver writes
constexpr uint16_t kRarFolderFlags = 0x80E0;  // data follows (none); the folder bits
constexpr uint8_t kRarHostWin32 = 2;
constexpr uint32_t kRarDefaultTime = 0x00210000;  // 1980-01-01 00:00, DOS date and time
constexpr uint32_t kRarAttributeFile = 0x20;
constexpr uint32_t kRarAttributeFolder = 0x10;

// Every field of a file header; the header CRC and the sizes of header and name are computed.
struct RarFileHeaderFields {
  uint16_t flags = kRarFileFlags;
  uint32_t packedSize = 0;
  uint32_t unpackedSize = 0;
  uint8_t hostSystem = kRarHostWin32;
  uint32_t fileCrc = 0;
  uint32_t fileTime = kRarDefaultTime;
  uint8_t unpackVersion = 20;
  uint8_t method = 0x30;
  uint32_t attributes = kRarAttributeFile;
  std::string name;        // '\' between folder levels
  ByteBuffer extraHeader;  // bytes after the name that the header size still covers
};

uint32_t RarCrc32(const uint8_t* data, size_t size);

void RarWriteMarker(ByteBuffer& out);
// extraBytes: header bytes beyond the 13 of the format (an embedded comment, say).
void RarWriteMainHeader(ByteBuffer& out, uint16_t flags, uint16_t extraBytes = 0);
// A file header followed by payload (the packed data; its length is the packed size).
void RarWriteFileHeader(ByteBuffer& out, const RarFileHeaderFields& fields, const ByteBuffer& payload);
// A stored member with its CRC-32 (unpack version 20, method 0x30).
void RarWriteStoredFile(ByteBuffer& out, const std::string& name, const ByteBuffer& data);
void RarWriteFolder(ByteBuffer& out, const std::string& name);
// A block of any type: 7 common bytes, header bytes, and data counted by the added size
// (flag 0x8000) when it is not empty.
void RarWriteBlock(ByteBuffer& out, uint8_t type, uint16_t flags, const ByteBuffer& header, const ByteBuffer& data);
void RarWriteEndBlock(ByteBuffer& out);

// The stored name of a relative path: '/' becomes '\'.
std::string RarStoredName(const std::string& relativePath);
