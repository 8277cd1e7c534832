#include "archive/Crc32.h"

uint32_t g_Crc32Table[256];

void Crc32BuildTable() {
  for (uint32_t i = 0; i < 256; i++) {
    uint32_t c = i;
    for (int bit = 0; bit < 8; bit++) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    g_Crc32Table[i] = c;
  }
}

unsigned Crc32Update(unsigned crc, const void* data, unsigned len) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (unsigned i = 0; i < len; i++) crc = g_Crc32Table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}
