#include "archive/ArchiveReader.h"

#include <cstdlib>
#include <cstring>

#include "archive/Archive.h"
#include "archive/ArchiveBlocks.h"
#include "archive/ArchiveMemberData.h"
#include "archive/ArchiveNames.h"
#include "archive/Cipher20.h"
#include "archive/Crc32.h"
#include "archive/Unpack20.h"

ArchiveReaderState g_Reader;

namespace {

constexpr uint8_t kMinUnpackVersion = 13;
constexpr uint8_t kMaxUnpackVersion = 20;
// No code is shorter than one bit and no copy longer than 260 bytes, so a compressed member
// cannot unpack to more than 2080 bytes per packed byte: a larger size is a damaged header,
// refused before its block is allocated.
constexpr uint64_t kMaxUnpackRatio = 8 * 260;

void CopyTerminated(char* dst, const char* src, unsigned capacity) {
  unsigned i = 0;
  for (; i + 1 < capacity && src[i] != '\0'; i++) dst[i] = src[i];
  std::memset(dst + i, 0, capacity - i);
}

int MemberSizesPossible(const ArchiveFileHeader& h) {
  const uint64_t packed = h.packedSize;
  if (h.method == kMethodStored) return h.unpackedSize <= packed;
  return h.unpackedSize <= packed * kMaxUnpackRatio;
}

// Unpacks the current member: into a new output block when it is the wanted one, otherwise
// (a solid archive) only through the decoder for the state the next member continues; 0
// refuses the member (the wanted one) or ends the walk (an unpack version it cannot read).
int ArchiveUnpackMember() {
  const ArchiveFileHeader& h = g_Reader.file;
  MemoryFile* archive = g_Reader.archive;
  if (h.unpackVersion < kMinUnpackVersion || h.unpackVersion > kMaxUnpackVersion) return 0;
  // A stored member before the wanted one leaves no decoder state: it is passed over unread.
  if (h.method == kMethodStored && !g_Reader.found) return 1;
  // The member's data starts after the whole header, however long its name or extra fields.
  const uint64_t dataStart = uint64_t(g_Reader.blockStart) + h.headerSize;
  if (dataStart + h.packedSize > archive->size || !MemberSizesPossible(h)) {
    g_Reader.decoderPrimed = 0;  // a damaged member leaves no state to continue from
    return !g_Reader.found;
  }
  if (g_Reader.found) {
    // Zeroed, and at least one byte, so an empty member is still a block the caller frees.
    g_Reader.output = static_cast<unsigned char*>(std::calloc(h.unpackedSize ? h.unpackedSize : 1, 1));
    if (g_Reader.output == nullptr) return 0;
    *g_Reader.outputSize = 0;
  }
  const bool encrypted = g_Reader.password[0] != '\0' && (h.flags & kFileFlagEncrypted);
  g_Reader.encryption = encrypted ? h.unpackVersion : 0;
  if (encrypted) CipherSetKey(g_Reader.password);
  g_Reader.packedLeft = h.packedSize;
  g_Reader.unpackedLeft = h.unpackedSize;
  archive->offset = uint32_t(dataStart);

  int ok = 1;
  if (h.method == kMethodStored) {
    ok = UnpackStored();
  } else if (h.packedSize > 0) {  // an entry without data (a folder) has nothing to decode
    ok = UnpackFile(g_Reader.window);
  }
  g_Reader.encryption = 0;
  // A member passed over only leaves the decoder state, continuable or not (a failed decode
  // leaves it unprimed), for the members after it.
  if (!g_Reader.found) return 1;
  if (!ok) return 0;
  // A short member is damaged: its CRC is never taken over bytes that were not written.
  if (*g_Reader.outputSize != h.unpackedSize) return 0;
  return ~Crc32Update(0xFFFFFFFFu, g_Reader.output, h.unpackedSize) == h.fileCrc;
}

int ArchiveWalkToMember() {
  if (!ArchiveSkipMainHeader()) return 0;
  const bool solidArchive = (g_Reader.mainFlags & kMainFlagSolid) != 0;
  for (;;) {
    if (ArchiveNextBlock(kBlockFile | kStopAtSubblock) <= 0) return 0;
    if (g_Reader.stoppedBlock.type == kBlockSubblock) return 0;
    g_Reader.found = ArchiveNamesDiffer(g_Reader.wantedName, g_Reader.headerName) == 0;
    if ((g_Reader.found || solidArchive) && !ArchiveUnpackMember()) return 0;
    ArchiveSkipToNextBlock();
    if (g_Reader.found) return 1;
  }
}

int ArchiveFindAndExtract() {
  g_Reader.found = 0;
  g_Reader.decoderPrimed = 0;
  g_Reader.archive->offset = 0;
  if (!ArchiveCheckMarker()) return 0;
  g_Reader.window = static_cast<unsigned char*>(std::malloc(kArchiveWindowSize));
  if (g_Reader.window == nullptr) return 0;
  const int result = ArchiveWalkToMember();
  std::free(g_Reader.window);
  g_Reader.window = nullptr;
  return result;
}

ArchiveEntryInfo* NewEntryInfo() {
  const ArchiveFileHeader& h = g_Reader.file;
  ArchiveEntryInfo* node = static_cast<ArchiveEntryInfo*>(std::calloc(1, sizeof(ArchiveEntryInfo)));
  if (node == nullptr) return nullptr;
  node->name = static_cast<char*>(std::malloc(h.nameSize + 1u));
  if (node->name == nullptr) {
    std::free(node);
    return nullptr;
  }
  std::memcpy(node->name, g_Reader.headerName, h.nameSize + 1u);
  node->nameSize = h.nameSize;
  node->packedSize = h.packedSize;
  node->unpackedSize = h.unpackedSize;
  node->hostSystem = h.hostSystem;
  node->crc32 = h.fileCrc;
  node->fileTime = h.fileTime;
  node->unpackVersion = h.unpackVersion;
  node->method = h.method;
  node->attributes = h.attributes;
  return node;
}

}  // namespace

int ArchiveExtractFile(char** data, unsigned* size, const char* name, MemoryFile* archive,
                       const char* password) {
  *data = nullptr;
  *size = 0;
  if (name == nullptr || archive == nullptr) return 0;
  Crc32BuildTable();
  CopyTerminated(g_Reader.wantedName, name, kArchiveNameCapacity);
  g_Reader.archive = archive;
  if (password != nullptr) CopyTerminated(g_Reader.password, password, kArchivePasswordCapacity);
  g_Reader.output = nullptr;
  g_Reader.outputSize = size;
  const int result = ArchiveFindAndExtract();
  std::memset(g_Reader.password, 0, sizeof g_Reader.password);
  if (result == 0) {
    std::free(g_Reader.output);
    *size = 0;
  } else {
    *data = reinterpret_cast<char*>(g_Reader.output);
  }
  g_Reader.output = nullptr;
  return result;
}

int ArchiveListFiles(MemoryFile* archive, ArchiveEntryInfo** list) {
  *list = nullptr;
  g_Reader.archive = archive;
  archive->offset = 0;
  if (!ArchiveCheckMarker() || !ArchiveSkipMainHeader()) return 0;
  int count = 0;
  ArchiveEntryInfo** tail = list;
  while (ArchiveNextBlock(kBlockFile | kStopAtSubblock) > 0 &&
         g_Reader.stoppedBlock.type != kBlockSubblock) {
    ArchiveEntryInfo* node = NewEntryInfo();
    if (node == nullptr) break;  // out of memory: the list ends here
    *tail = node;
    tail = &node->next;
    count++;
    ArchiveSkipToNextBlock();
  }
  std::memset(g_Reader.password, 0, sizeof g_Reader.password);
  return count;
}

void ArchiveFreeFileList(ArchiveEntryInfo* list) {
  while (list != nullptr) {
    ArchiveEntryInfo* next = list->next;
    std::free(list->name);
    std::free(list);
    list = next;
  }
}
