/*
 * Encrypts and decrypts 16-byte blocks in 32 rounds over four 32-bit words, using the key words
 * and substitution table in g_CipherKey. CipherSetKey must run before the first block of a stream.
 * Each block then changes the key words through its ciphertext, in both directions alike, so
 * blocks have to be processed in stream order, without gaps or repeats. The state is global, so
 * one stream must be finished before another starts.
 */
#include "archive/Cipher20.h"

#include <cstring>

#include "archive/Crc32.h"

CipherKeyState g_CipherKey;

namespace {

constexpr int kRounds = 32;
constexpr unsigned kKeySetupBufferSize = 256;

const uint32_t kInitialKey[4] = {0xD3A3B879u, 0x3F6D12F7u, 0x7515A235u, 0xA4E7F123u};

const unsigned char kInitialSubstitution[256] = {
    215, 19,  149, 35,  73,  197, 192, 205, 249, 28,  16,  119, 48,  221, 2,   42,
    232, 1,   177, 233, 14,  88,  219, 25,  223, 195, 244, 90,  87,  239, 153, 137,
    255, 199, 147, 70,  92,  66,  246, 13,  216, 40,  62,  29,  217, 230, 86,  6,
    71,  24,  171, 196, 101, 113, 218, 123, 93,  91,  163, 178, 202, 67,  44,  235,
    107, 250, 75,  234, 49,  167, 125, 211, 83,  114, 157, 144, 32,  193, 143, 36,
    158, 124, 247, 187, 89,  214, 141, 47,  121, 228, 61,  130, 213, 194, 174, 251,
    97,  110, 54,  229, 115, 57,  152, 94,  105, 243, 212, 55,  209, 245, 63,  11,
    164, 200, 31,  156, 81,  176, 227, 21,  76,  99,  139, 188, 127, 17,  248, 51,
    207, 120, 189, 210, 8,   226, 41,  72,  183, 203, 135, 165, 166, 60,  98,  7,
    122, 38,  155, 170, 69,  172, 252, 238, 39,  134, 59,  128, 236, 27,  240, 80,
    131, 3,   85,  206, 145, 79,  154, 142, 159, 220, 201, 133, 74,  64,  20,  129,
    224, 185, 138, 103, 173, 182, 43,  34,  254, 82,  198, 151, 231, 180, 58,  10,
    118, 26,  102, 12,  50,  132, 22,  191, 136, 111, 162, 179, 45,  4,   148, 108,
    161, 56,  78,  126, 242, 222, 15,  175, 146, 23,  33,  241, 181, 190, 77,  225,
    0,   46,  169, 186, 68,  95,  237, 65,  53,  208, 253, 168, 9,   18,  100, 52,
    116, 184, 160, 96,  109, 37,  30,  106, 140, 104, 150, 5,   204, 117, 112, 84,
};

uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

uint32_t Substitute(uint32_t t) {
  const unsigned char* s = g_CipherKey.substitution;
  return uint32_t(s[t & 0xFF]) | (uint32_t(s[(t >> 8) & 0xFF]) << 8) |
         (uint32_t(s[(t >> 16) & 0xFF]) << 16) | (uint32_t(s[t >> 24]) << 24);
}

uint32_t LoadWord(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void StoreWord(unsigned char* p, uint32_t w) {
  p[0] = uint8_t(w);
  p[1] = uint8_t(w >> 8);
  p[2] = uint8_t(w >> 16);
  p[3] = uint8_t(w >> 24);
}

// The rounds of both directions; decryption runs the key words in the reverse order.
void CipherRunBlock(unsigned char* block, bool decrypt) {
  const uint32_t* key = g_CipherKey.key;
  uint32_t a = LoadWord(block) ^ key[0];
  uint32_t b = LoadWord(block + 4) ^ key[1];
  uint32_t c = LoadWord(block + 8) ^ key[2];
  uint32_t d = LoadWord(block + 12) ^ key[3];
  for (int round = 0; round < kRounds; round++) {
    // Encryption takes key words 0, 1, 2, 3 in turn and decryption 3, 2, 1, 0, so the first round
    // of decryption undoes the last of encryption.
    const uint32_t k = key[(decrypt ? kRounds - 1 - round : round) & 3];
    const uint32_t ta = a ^ Substitute((c + RotateLeft(d, 11)) ^ k);
    const uint32_t tb = b ^ Substitute((d ^ RotateLeft(c, 17)) + k);
    a = c;
    b = d;
    c = ta;
    d = tb;
  }
  // The halves are stored crosswise, c and d first. This cancels the swap of the last round, which
  // lets the same loop decrypt.
  StoreWord(block, c ^ key[0]);
  StoreWord(block + 4, d ^ key[1]);
  StoreWord(block + 8, a ^ key[2]);
  StoreWord(block + 12, b ^ key[3]);
}

}  // namespace

// Key word w takes in the CRC table entries of bytes w, w + 4, w + 8 and w + 12.
void CipherUpdateKeys(const unsigned char* block) {
  for (int j = 0; j < 16; j += 4) {
    for (int w = 0; w < 4; w++) g_CipherKey.key[w] ^= g_Crc32Table[block[j + w]];
  }
}

void CipherEncryptBlock(unsigned char* block) {
  CipherRunBlock(block, false);
  CipherUpdateKeys(block);
}

void CipherDecryptBlock(unsigned char* block) {
  unsigned char ciphertext[16];
  // The block is decrypted in place, but the key update needs the ciphertext, the same bytes
  // CipherEncryptBlock feeds it.
  std::memcpy(ciphertext, block, 16);
  CipherRunBlock(block, true);
  CipherUpdateKeys(ciphertext);
}

void CipherSetKey(const char* password) {
  std::memcpy(g_CipherKey.key, kInitialKey, sizeof kInitialKey);
  // At most 254 characters are copied, so zeros follow the password and fill up its last 16-byte
  // block.
  unsigned char buffer[kKeySetupBufferSize] = {};
  size_t n = 0;
  while (n < kKeySetupBufferSize - 2 && password[n] != '\0') n++;
  std::memcpy(buffer, password, n);
  std::memcpy(g_CipherKey.substitution, kInitialSubstitution, sizeof kInitialSubstitution);
  unsigned char* table = g_CipherKey.substitution;
  for (unsigned j = 0; j < 256; j++) {
    for (size_t i = 0; i < n; i += 2) {
      // An odd-length password pairs its last character with the terminator.
      unsigned n1 = g_Crc32Table[(buffer[i] - j) & 0xFF] & 0xFF;
      const unsigned n2 = g_Crc32Table[(buffer[i + 1] + j) & 0xFF] & 0xFF;
      // Walks n1 up to n2 modulo 256, swapping entries on the way: from 254 to 1 with i = 0 it
      // makes three swaps, with partners 255, 1 and 3. Equal values swap nothing.
      for (unsigned k = 1; n1 != n2; n1 = (n1 + 1) & 0xFF, k++) {
        const unsigned other = (n1 + i + k) & 0xFF;
        const unsigned char t = table[n1];
        table[n1] = table[other];
        table[other] = t;
      }
    }
  }
  // The encrypted bytes are discarded; what counts is the change to the key words after each
  // block. The table must be finished first, since the rounds use it. A 20-character password runs
  // two blocks.
  for (size_t i = 0; i < n; i += 16) CipherEncryptBlock(buffer + i);
}
