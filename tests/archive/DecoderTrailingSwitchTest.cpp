// Bytes after a member's last symbol: when they decode as a table switch that cannot be read
// (it runs out of data or its lengths start with a repeat), the member's output stands and
// its CRC decides; the decoder keeps the tables it had, so a solid member after it continues.
#include <gtest/gtest.h>

#include <random>

#include "tests/archive/ArchiveTestSupport.h"

namespace {

constexpr unsigned kLzTableSize = 298 + 48 + 28;
constexpr uint16_t kSolidMain = 0x0008;
constexpr uint16_t kSolidFile = 0x0010;

// The main table gives 'x' the code 0 and the table switch (269) the code 1.
void PutXAndSwitchTables(BitWriter& bits) {
  bits.Put(0, 2);  // LZ mode, fresh lengths
  for (unsigned s = 0; s < 19; s++) bits.Put(s < 16 ? 4 : 0, 4);
  for (unsigned i = 0; i < kLzTableSize; i++) bits.Put(i == 'x' || i == 269 ? 1 : 0, 4);
}

// Trailing switches that cannot be read, each written after the switch code.
void LengthsStartWithARepeat(BitWriter& bits) {
  bits.Put(0, 2);
  for (unsigned s = 0; s < 19; s++) bits.Put(s == 0 || s == 16 ? 1 : 0, 4);
  bits.Put(1, 1);  // symbol 16, with nothing before it to repeat
  bits.Put(3, 2);
  bits.Put(0, 16);
}

void LzTableCutShort(BitWriter& bits) {
  bits.Put(0, 2);
  for (unsigned s = 0; s < 19; s++) bits.Put(s < 16 ? 4 : 0, 4);
  for (int i = 0; i < 6; i++) bits.Put(5, 4);
}

// Audio mode with four channels: a switch that would change the mode if it were one.
void AudioTableCutShort(BitWriter& bits) {
  bits.Put(2, 2);
  bits.Put(3, 2);
  for (unsigned s = 0; s < 19; s++) bits.Put(s < 16 ? 4 : 0, 4);
  for (int i = 0; i < 6; i++) bits.Put(5, 4);
}

// Five 'x' and then the switch code followed by the trailing bits.
ByteBuffer FiveXThen(void (*trailing)(BitWriter&)) {
  BitWriter bits;
  PutXAndSwitchTables(bits);
  for (int i = 0; i < 5; i++) bits.Put(0, 1);
  bits.Put(1, 1);
  trailing(bits);
  return bits.Finish();
}

void AddMember(ByteBuffer& archive, const std::string& name, const ByteBuffer& packed, const ByteBuffer& unpacked,
               uint16_t extraFlags = 0) {
  RarFileHeaderFields f;
  f.flags = uint16_t(kRarFileFlags | extraFlags);
  f.name = name;
  f.method = 0x33;
  f.packedSize = uint32_t(packed.size());
  f.unpackedSize = uint32_t(unpacked.size());
  f.fileCrc = RarCrc32(unpacked.data(), unpacked.size());
  RarWriteFileHeader(archive, f, packed);
}

const struct {
  const char* what;
  void (*trailing)(BitWriter&);
} kUnreadableSwitches[] = {
    {"lengths start with a repeat", LengthsStartWithARepeat},
    {"LZ table cut short", LzTableCutShort},
    {"audio table cut short", AudioTableCutShort},
};

TEST(DecoderTrailingSwitch, AnUnreadableSwitchAfterTheLastSymbolIsNoSwitch) {
  const ByteBuffer five = BytesOf("xxxxx");
  for (const auto& c : kUnreadableSwitches) {
    SCOPED_TRACE(c.what);
    ByteBuffer archive = NewArchive();
    AddMember(archive, "member.bin", FiveXThen(c.trailing), five);
    const Extraction e = Extract(archive, "member.bin");
    EXPECT_EQ(e.result, 1);
    EXPECT_EQ(e.bytes, five);

    // The CRC still decides.
    ByteBuffer wrongCrc = NewArchive();
    AddMember(wrongCrc, "member.bin", FiveXThen(c.trailing), BytesOf("xxxxy"));
    EXPECT_EQ(Extract(wrongCrc, "member.bin").result, 0);
  }
}

TEST(DecoderTrailingSwitch, ASolidMemberContinuesWithTheTablesBeforeIt) {
  // The second member holds only symbols: five 'x' in the first member's tables.
  BitWriter symbols;
  symbols.Put(0, 5);
  const ByteBuffer continued = symbols.Finish();
  const ByteBuffer five = BytesOf("xxxxx");
  for (const auto& c : kUnreadableSwitches) {
    SCOPED_TRACE(c.what);
    ByteBuffer archive = NewArchive(kSolidMain);
    AddMember(archive, "first.bin", FiveXThen(c.trailing), five);
    AddMember(archive, "second.bin", continued, five, kSolidFile);
    const Extraction e = Extract(archive, "second.bin");
    EXPECT_EQ(e.result, 1);
    EXPECT_EQ(e.bytes, five);
  }
}

// The archive with `count` random bytes inserted after the packed data of `name`.
ByteBuffer WithBytesAppended(const ByteBuffer& archive, const std::string& name, size_t count, std::mt19937& random) {
  ByteBuffer out = archive;
  const size_t header = FindFileHeader(out, name);
  EXPECT_NE(header, std::string::npos);
  const size_t headerSize = out[header + 5] | (out[header + 6] << 8);
  const uint32_t packed = Read32(out, header + kFieldPackedSize);
  ByteBuffer extra(count);
  for (uint8_t& b : extra) b = uint8_t(random());
  out.insert(out.begin() + long(header + headerSize + packed), extra.begin(), extra.end());
  Patch32(out, header + kFieldPackedSize, packed + uint32_t(count));
  return out;
}

TEST(DecoderTrailingSwitch, RealMembersWithRandomBytesAppendedStillExtract) {
  const struct {
    const char* archive;
    const char* member;      // the member given trailing bytes
    const char* extracted;   // the member extracted: itself, or a solid one after it
    const char* password;
  } cases[] = {
      {"zxtune/test_v2.rar", "p1.bin", "p1.bin", nullptr},
      {"zxtune/test_v2.rar", "p3.bin", "p3.bin", nullptr},
      {"zxtune/test_v2.rar", "p5.bin", "p5.bin", nullptr},
      {"zxtune/test_v2.rar", "pMM.bin", "pMM.bin", nullptr},
      {"zxtune/mm.rar", "1.M", "1.M", nullptr},
      {"junrar/BoatModernEnglish-regular-unpack20.rar", "BoatModernEnglish.wav", "BoatModernEnglish.wav", nullptr},
      {"zxtune/test_v2solid5.rar", "p5.bin", "p5_solid.bin", nullptr},
      {"junrar/rar20-password-compressed.rar", "SECRET.TXT", "SECRET.TXT", "password"},
  };
  std::mt19937 random(20261219);
  for (const auto& c : cases) {
    const ByteBuffer archive = ReadFileBytes(TestDataPath(c.archive));
    ASSERT_FALSE(archive.empty()) << c.archive;
    const Extraction plain = Extract(archive, c.extracted, c.password);
    ASSERT_EQ(plain.result, 1) << c.archive;
    for (size_t count = 5; count <= 15; count++) {
      for (int round = 0; round < 8; round++) {
        SCOPED_TRACE(std::string(c.archive) + " " + c.member + " +" + std::to_string(count));
        const Extraction e = Extract(WithBytesAppended(archive, c.member, count, random), c.extracted, c.password);
        EXPECT_EQ(e.result, 1);
        EXPECT_TRUE(e.bytes == plain.bytes);
      }
    }
  }
}

}  // namespace
