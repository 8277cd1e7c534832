/*
 * Steps through an archive block by block, working on g_Reader and its archive's read position.
 * ArchiveCheckMarker comes first, with the position at the marker, then ArchiveSkipMainHeader
 * moves to the first block. From there ArchiveNextBlock finds a block and leaves its start and end
 * in blockStart and nextBlock, and ArchiveSkipToNextBlock jumps to that end however much of the
 * block was read. Headers are decoded into g_Reader.file, while g_Reader.stoppedBlock tells the
 * caller at what kind of block the walk stopped.
 */
#include "archive/ArchiveBlocks.h"

#include <cstring>

#include "archive/ArchiveReader.h"

namespace {

const unsigned char kRarMarker[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
const unsigned char kOwnMarker[7] = {'Z', 'o', 'r', 'v', 'e', 'k', '!'};
constexpr unsigned kMinBlockHeaderSize = 7;

uint16_t ReadLittleEndian16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

uint32_t ReadLittleEndian32(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void DecodeFileHeader(const unsigned char* raw, ArchiveFileHeader* h) {
  h->headerCrc = ReadLittleEndian16(raw + 0);
  h->type = raw[2];
  h->flags = ReadLittleEndian16(raw + 3);
  h->headerSize = ReadLittleEndian16(raw + 5);
  h->packedSize = ReadLittleEndian32(raw + 7);
  h->unpackedSize = ReadLittleEndian32(raw + 11);
  h->hostSystem = raw[15];
  h->fileCrc = ReadLittleEndian32(raw + 16);
  h->fileTime = ReadLittleEndian32(raw + 20);
  h->unpackVersion = raw[24];
  h->method = raw[25];
  h->nameSize = ReadLittleEndian16(raw + 26);
  h->attributes = ReadLittleEndian32(raw + 28);
}

// Kept apart from g_Reader.file, because ArchiveNextBlock puts the earlier file header back when
// it stops at another kind of block.
void RecordStoppedBlock() {
  const ArchiveFileHeader& h = g_Reader.file;
  g_Reader.stoppedBlock.headerCrc = h.headerCrc;
  g_Reader.stoppedBlock.type = h.type;
  g_Reader.stoppedBlock.flags = h.flags;
  g_Reader.stoppedBlock.headerSize = h.headerSize;
  g_Reader.stoppedBlock.addedSize = (h.flags & kBlockFlagHasData) ? h.packedSize : 0;
}

// Reads the current file header's name; a header too small for its name is malformed.
int ReadHeaderName() {
  ArchiveFileHeader& h = g_Reader.file;
  // Tested before the cut below, so the full stored length counts: a 12-byte name needs a header
  // size of at least 44.
  if (h.headerSize < kFileHeaderFixedSize + h.nameSize) return 0;
  // A 300-byte name is read as 259 bytes; the rest can stay unread, since the next block is found
  // from nextBlock.
  if (h.nameSize > kArchiveNameCapacity - 1) h.nameSize = kArchiveNameCapacity - 1;
  if (h.nameSize > 0 &&
      MemoryFileRead(g_Reader.archive, g_Reader.headerName, h.nameSize) != h.nameSize) {
    return 0;
  }
  g_Reader.headerName[h.nameSize] = '\0';
  return int(kFileHeaderFixedSize + h.nameSize);
}

}  // namespace

int ArchiveReadHeader(int blockType) {
  unsigned char raw[kFileHeaderFixedSize];
  if (blockType == kBlockMain) {
    if (MemoryFileRead(g_Reader.archive, raw, kMainHeaderSize) != kMainHeaderSize) return 0;
    g_Reader.mainFlags = ReadLittleEndian16(raw + 3);
    g_Reader.mainHeaderSize = ReadLittleEndian16(raw + 5);
    return int(kMainHeaderSize);
  }
  if (blockType != kBlockFile) return 0;
  if (MemoryFileRead(g_Reader.archive, raw, kFileHeaderFixedSize) != kFileHeaderFixedSize) return 0;
  DecodeFileHeader(raw, &g_Reader.file);
  return int(kFileHeaderFixedSize);
}

int ArchiveCheckMarker() {
  if (MemoryFileRead(g_Reader.archive, g_Reader.marker, 7) != 7) return 0;
  // Other formats (the older RAR marker, later versions) have no main header we can walk from.
  if (std::memcmp(g_Reader.marker, kRarMarker, 7) != 0 &&
      std::memcmp(g_Reader.marker, kOwnMarker, 7) != 0) {
    return 0;
  }
  if (ArchiveReadHeader(kBlockMain) < int(kMainHeaderSize)) return 0;
  g_Reader.mainHeaderBytesRead = kMainHeaderSize;
  return 1;
}

int ArchiveSkipMainHeader() {
  // A main header smaller than the 13 bytes read would move the walk backwards.
  if (g_Reader.mainHeaderSize < kMainHeaderSize) return 0;
  // The header may be longer than the part decoded: with size 20 and 13 bytes read, 7 more are
  // passed.
  g_Reader.archive->offset += g_Reader.mainHeaderSize - g_Reader.mainHeaderBytesRead;
  return 1;
}

void ArchiveSkipToNextBlock() {
  MemoryFile* archive = g_Reader.archive;
  archive->offset = g_Reader.nextBlock <= archive->size ? uint32_t(g_Reader.nextBlock) : archive->size;
}

int ArchiveNextBlock(int wantedType) {
  const int lookedFor = wantedType & 0xFF;
  const bool stopAtSubblock = (wantedType & kStopAtSubblock) != 0;
  MemoryFile* archive = g_Reader.archive;
  const ArchiveFileHeader saved = g_Reader.file;
  int bytesRead = 0;
  for (;;) {
    g_Reader.blockStart = archive->offset;
    bytesRead = ArchiveReadHeader(kBlockFile);  // a 32-byte image, whatever the block's type
    if (bytesRead == 0) break;
    const ArchiveFileHeader& h = g_Reader.file;
    // With at least 7 bytes per header, nextBlock lies beyond blockStart, so the walk moves
    // forward on each pass and cannot loop in place.
    if (h.headerSize < kMinBlockHeaderSize) return 0;
    // Start 20, header size 45 and 1000 added bytes give 1065; without flag 0x8000 the result is
    // 65.
    g_Reader.nextBlock = uint64_t(g_Reader.blockStart) + h.headerSize +
                         ((h.flags & kBlockFlagHasData) ? h.packedSize : 0);
    if (lookedFor != kBlockSubblock) g_Reader.lastTypeAsked = lookedFor;
    if (lookedFor == 0 || h.type == lookedFor) break;
    if (h.type == kBlockSubblock && stopAtSubblock && g_Reader.lastTypeAsked == lookedFor) break;
    if (g_Reader.nextBlock > archive->size) {  // no block can start there: the walk ends
      bytesRead = 0;
      break;
    }
    archive->offset = uint32_t(g_Reader.nextBlock);
  }
  // A short read leaves g_Reader.file as it was, so the return value, not stoppedBlock, tells that
  // the archive ended.
  RecordStoppedBlock();
  if (bytesRead > 0 && g_Reader.file.type == kBlockFile && lookedFor == kBlockFile) {
    return ReadHeaderName();
  }
  // The 32-byte image of another block is no file header: the previous one comes back, and the
  // read position returns to the block's start.
  g_Reader.file = saved;
  archive->offset = g_Reader.blockStart;
  return bytesRead;
}
