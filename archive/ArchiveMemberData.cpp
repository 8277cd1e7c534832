#include "archive/ArchiveMemberData.h"

#include <cstring>

#include "archive/ArchiveReader.h"
#include "archive/Cipher20.h"

namespace {

constexpr int kFirstCipheredVersion = 20;
// A multiple of the cipher block, so every read but a damaged last one decrypts whole blocks.
constexpr unsigned kBounceBufferSize = 4096;

// An encrypted stored member is padded to whole cipher blocks, but the output block holds
// exactly the member: decrypt through a buffer of our own and copy only the member's bytes.
unsigned UnpackStoredEncrypted() {
  unsigned char bounce[kBounceBufferSize];
  const unsigned wanted = g_Reader.file.unpackedSize;
  unsigned written = 0;
  while (written < wanted) {
    const int r = UnpackReadPacked(bounce, kBounceBufferSize);
    if (r <= 0) break;
    const unsigned n = unsigned(r) < wanted - written ? unsigned(r) : wanted - written;
    std::memcpy(g_Reader.output + written, bounce, n);
    written += n;
  }
  return written;
}

}  // namespace

int UnpackStored() {
  if (g_Reader.encryption >= kFirstCipheredVersion) {
    *g_Reader.outputSize = UnpackStoredEncrypted();
  } else {
    *g_Reader.outputSize = unsigned(UnpackReadPacked(g_Reader.output, g_Reader.file.unpackedSize));
  }
  return 1;
}

int UnpackReadPacked(void* dst, unsigned len) {
  if (len == 0) return 0;
  const unsigned n = len < g_Reader.packedLeft ? len : g_Reader.packedLeft;
  if (g_Reader.archive->data == nullptr) return 0;
  const unsigned r = MemoryFileRead(g_Reader.archive, dst, n);
  g_Reader.packedLeft -= r;
  if (g_Reader.encryption >= kFirstCipheredVersion) {
    // Whole blocks only: a damaged member's ragged tail stays as it is and fails its CRC.
    unsigned char* bytes = static_cast<unsigned char*>(dst);
    for (unsigned i = 0; i + 16 <= r; i += 16) CipherDecryptBlock(bytes + i);
  }
  return int(r);
}
