// The RAR 2.0 member cipher: a 128-bit block cipher on 16-byte blocks whose key words change
// after every block.
#pragma once
#include <cstdint>

struct CipherKeyState {
  uint32_t key[4];
  unsigned char substitution[256];
};

extern CipherKeyState g_CipherKey;

// Key setup from a terminated password (at most 254 characters); needs the CRC table.
void CipherSetKey(const char* password);
void CipherDecryptBlock(unsigned char* block);
void CipherEncryptBlock(unsigned char* block);
void CipherUpdateKeys(const unsigned char* block);
