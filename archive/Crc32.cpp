#include "archive/Crc32.h"

uint32_t g_Crc32Table[256];

namespace {

// Slicing by 8: entry [k][b] is the CRC of byte b followed by k zero bytes, so eight bytes
// go through the register per step. Row 0 is g_Crc32Table.
uint32_t g_Crc32Slices[8][256];

}  // namespace

void Crc32BuildTable() {
  for (uint32_t i = 0; i < 256; i++) {
    uint32_t c = i;
    for (int bit = 0; bit < 8; bit++) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    g_Crc32Table[i] = c;
    g_Crc32Slices[0][i] = c;
  }
  for (int k = 1; k < 8; k++) {
    for (uint32_t i = 0; i < 256; i++) {
      const uint32_t prev = g_Crc32Slices[k - 1][i];
      g_Crc32Slices[k][i] = g_Crc32Table[prev & 0xFF] ^ (prev >> 8);
    }
  }
}

unsigned Crc32Update(unsigned crc, const void* data, unsigned len) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  uint32_t c = crc;
  for (; len >= 8; len -= 8, p += 8) {
    const uint32_t lo = c ^ (uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
    const uint32_t hi = uint32_t(p[4]) | (uint32_t(p[5]) << 8) | (uint32_t(p[6]) << 16) | (uint32_t(p[7]) << 24);
    c = g_Crc32Slices[7][lo & 0xFF] ^ g_Crc32Slices[6][(lo >> 8) & 0xFF] ^ g_Crc32Slices[5][(lo >> 16) & 0xFF] ^
        g_Crc32Slices[4][lo >> 24] ^ g_Crc32Slices[3][hi & 0xFF] ^ g_Crc32Slices[2][(hi >> 8) & 0xFF] ^
        g_Crc32Slices[1][(hi >> 16) & 0xFF] ^ g_Crc32Slices[0][hi >> 24];
  }
  for (; len > 0; len--, p++) c = g_Crc32Table[(c ^ *p) & 0xFF] ^ (c >> 8);
  return c;
}
