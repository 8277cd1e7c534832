// The member cipher: blocks round-trip, keys move with every block, and encrypted members of
// any size decrypt into a block of exactly their size.
#include <gtest/gtest.h>

#include <cstring>

#include "archive/Cipher20.h"
#include "archive/Crc32.h"
#include "tests/archive/ArchiveTestSupport.h"

namespace {

// Encrypts data (zero-padded to whole blocks) as the archiver does for a member.
ByteBuffer Encrypt(const ByteBuffer& data, const char* password) {
  Crc32BuildTable();
  CipherSetKey(password);
  ByteBuffer out = data;
  out.resize((data.size() + 15) / 16 * 16, 0);
  for (size_t i = 0; i < out.size(); i += 16) CipherEncryptBlock(out.data() + i);
  return out;
}

ByteBuffer EncryptedStoredArchive(const ByteBuffer& data, const char* password) {
  ByteBuffer a = NewArchive();
  RarFileHeaderFields f;
  f.name = "secret.txt";
  f.flags = kRarFileFlags | 0x0004;
  const ByteBuffer packed = Encrypt(data, password);
  f.packedSize = uint32_t(packed.size());
  f.unpackedSize = uint32_t(data.size());
  f.fileCrc = RarCrc32(data.data(), data.size());
  RarWriteFileHeader(a, f, packed);
  return a;
}

TEST(Cipher, BlocksRoundTripWithKeysThatChangeEveryBlock) {
  const ByteBuffer plain = BytesOf("sixteen bytes!!!sixteen bytes!!!");
  const ByteBuffer cipher = Encrypt(plain, "password");
  EXPECT_NE(cipher, plain);
  EXPECT_FALSE(std::equal(cipher.begin(), cipher.begin() + 16, cipher.begin() + 16));
  CipherSetKey("password");
  ByteBuffer back = cipher;
  for (size_t i = 0; i < back.size(); i += 16) CipherDecryptBlock(back.data() + i);
  EXPECT_EQ(back, plain);
}

TEST(Cipher, EncryptedStoredMembersOfAnySizeDecryptExactly) {
  for (size_t size : {1u, 5u, 15u, 16u, 17u, 5000u}) {
    SCOPED_TRACE(size);
    ByteBuffer data(size);
    for (size_t i = 0; i < size; i++) data[i] = uint8_t(i * 7 + 3);
    for (const char* password : {"password", "abc"}) {  // even and odd length
      SCOPED_TRACE(password);
      const ByteBuffer archive = EncryptedStoredArchive(data, password);
      const Extraction good = Extract(archive, "secret.txt", password);
      EXPECT_EQ(good.result, 1);
      EXPECT_EQ(good.bytes, data);
      EXPECT_EQ(Extract(archive, "secret.txt", "abd").result, 0);
      EXPECT_EQ(Extract(archive, "secret.txt", "").result, 0);
    }
  }
}

TEST(Cipher, PlainMembersIgnoreAPassword) {
  const Extraction e = Extract(ReadFileBytes(TestDataPath("zxtune/test_v2.rar")), "p3.bin", "password");
  EXPECT_EQ(e.result, 1);
  EXPECT_EQ(e.size, 16384u);
}

TEST(Cipher, ThePasswordDoesNotOutliveTheExtraction) {
  // The second call passes no password: it must not decrypt with the first call's.
  const ByteBuffer archive = ReadFileBytes(TestDataPath("junrar/rar20-password-compressed.rar"));
  MemoryFile file = MemoryFileOf(archive);
  EXPECT_EQ(Extract(&file, "SECRET.TXT", "password").result, 1);
  EXPECT_EQ(Extract(&file, "SECRET.TXT").result, 0);
}

}  // namespace
