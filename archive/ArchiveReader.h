// The reader's single state and the steps that the decoder and the cipher share with it.
#pragma once
#include <cstdint>

#include "archive/MemoryFile.h"

constexpr unsigned kArchiveNameCapacity = 260;      // 259 bytes and the terminator
constexpr unsigned kArchivePasswordCapacity = 255;  // 254 characters and the terminator
constexpr unsigned kArchiveWindowSize = 1u << 20;   // the decoder's 1 MB window
constexpr unsigned kMainHeaderSize = 13;
constexpr unsigned kFileHeaderFixedSize = 32;

constexpr uint8_t kBlockMain = 0x73;
constexpr uint8_t kBlockFile = 0x74;
constexpr uint8_t kBlockSubblock = 0x77;
constexpr int kStopAtSubblock = 0x8000;  // ArchiveNextBlock: also stop at a sub-block

constexpr uint16_t kMainFlagSolid = 0x0008;
constexpr uint16_t kBlockFlagHasData = 0x8000;
constexpr uint16_t kFileFlagSolid = 0x0010;
constexpr uint16_t kFileFlagEncrypted = 0x0004;
constexpr uint8_t kMethodStored = 0x30;

// The fields of a file header; the first four are common to every block.
struct ArchiveFileHeader {
  uint16_t headerCrc;
  uint8_t type;
  uint16_t flags;
  uint16_t headerSize;
  uint32_t packedSize;  // the added size of any block with flag 0x8000
  uint32_t unpackedSize;
  uint8_t hostSystem;
  uint32_t fileCrc;
  uint32_t fileTime;
  uint8_t unpackVersion;
  uint8_t method;
  uint16_t nameSize;
  uint32_t attributes;
};

struct ArchiveBlockInfo {
  uint16_t headerCrc;
  uint8_t type;
  uint16_t flags;
  uint16_t headerSize;
  uint32_t addedSize;
};

struct ArchiveReaderState {
  char wantedName[kArchiveNameCapacity];
  char password[kArchivePasswordCapacity];
  MemoryFile* archive;
  unsigned char marker[7];
  uint16_t mainFlags;
  uint16_t mainHeaderSize;
  unsigned mainHeaderBytesRead;
  ArchiveFileHeader file;
  char headerName[kArchiveNameCapacity];
  uint32_t blockStart;
  uint64_t nextBlock;  // 64 bits: start + header size + added size may pass 4 GB
  ArchiveBlockInfo stoppedBlock;
  int lastTypeAsked;
  int found;
  unsigned char* output;
  unsigned* outputSize;  // the caller's size variable: bytes written so far
  unsigned char* window;
  uint32_t packedLeft;
  int64_t unpackedLeft;
  int encryption;  // 0, or the unpack version of the encrypted member being read
  // Set after a member was decoded whole in this extraction: only then may the next member
  // of a solid archive continue the decoder state.
  int decoderPrimed;
};

extern ArchiveReaderState g_Reader;

// Reads up to len bytes of the current member's packed data (one read, never past it),
// decrypting them when the member is encrypted; returns the bytes read.
int UnpackReadPacked(void* dst, unsigned len);
