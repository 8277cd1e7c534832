// The decoder on hand-made streams and on real members altered to show its stops: it ends
// with a failure, never loops, never writes past the member, and continues a solid state
// only where the archive says so.
#include <gtest/gtest.h>

#include "tests/archive/ArchiveTestSupport.h"

namespace {

constexpr unsigned kLzTableSize = 298 + 48 + 28;
constexpr unsigned kMainTableSize = 298;

// A table header whose code lengths are written plainly: bit-length symbols 0 to 15 get
// 4-bit codes (the code of symbol s is s), so each length takes four bits. With
// addToOld the values are added to the previous table's lengths (bit 0x4000).
void PutLzTables(BitWriter& bits, const std::vector<uint8_t>& lengths, bool addToOld = false) {
  bits.Put(addToOld ? 1 : 0, 2);  // LZ mode
  for (unsigned s = 0; s < 19; s++) bits.Put(s < 16 ? 4 : 0, 4);
  for (unsigned i = 0; i < kLzTableSize; i++) bits.Put(i < lengths.size() ? lengths[i] : 0, 4);
}

std::vector<uint8_t> Lengths(std::initializer_list<std::pair<unsigned, uint8_t>> codes) {
  std::vector<uint8_t> lengths(kLzTableSize, 0);
  for (const auto& c : codes) lengths[c.first] = c.second;
  return lengths;
}

ByteBuffer CompressedArchive(const ByteBuffer& packed, const ByteBuffer& unpacked, uint32_t unpackedSize) {
  ByteBuffer a = NewArchive();
  RarFileHeaderFields f;
  f.name = "member.bin";
  f.method = 0x33;
  f.packedSize = uint32_t(packed.size());
  f.unpackedSize = unpackedSize;
  f.fileCrc = RarCrc32(unpacked.data(), unpacked.size());
  RarWriteFileHeader(a, f, packed);
  return a;
}

// 'x' as a literal, then a copy of 258 bytes at distance 1: 259 bytes of 'x'.
ByteBuffer RunOfX() {
  BitWriter bits;
  std::vector<uint8_t> lengths = Lengths({{'x', 1}, {297, 1}, {kMainTableSize + 0, 1}, {kMainTableSize + 1, 1}});
  PutLzTables(bits, lengths);
  bits.Put(0, 1);     // 'x'
  bits.Put(1, 1);     // length slot 27: 224 + 3 + 5 extra bits
  bits.Put(31, 5);
  bits.Put(0, 1);     // distance slot 0: distance 1
  return bits.Finish();
}

TEST(DecoderStops, CopyRepeatsItsPatternAndNeverPassesTheMembersSize) {
  const ByteBuffer x259(259, 'x');
  const Extraction whole = Extract(CompressedArchive(RunOfX(), x259, 259), "member.bin");
  EXPECT_EQ(whole.result, 1);
  EXPECT_EQ(whole.bytes, x259);
  const ByteBuffer x10(10, 'x');
  const Extraction cut = Extract(CompressedArchive(RunOfX(), x10, 10), "member.bin");
  EXPECT_EQ(cut.result, 0);
  EXPECT_FALSE(cut.gotBlock);
}

// Copies applied to a plain vector: what the window must produce, with zeros behind the start.
void ReferenceCopy(ByteBuffer& out, size_t length, size_t distance) {
  for (size_t i = 0; i < length; i++) out.push_back(out.size() >= distance ? out[out.size() - distance] : 0);
}

TEST(DecoderCopies, RepeatsAndOldDistancesFollowTheFormat) {
  std::vector<uint8_t> lengths(kLzTableSize, 0);
  for (unsigned c = 0; c < 128; c++) lengths[c] = 8;  // codes 0x80 + c
  for (unsigned symbol : {256u, 257u, 270u, 297u}) lengths[symbol] = 3;  // 000 001 010 011
  for (unsigned slot : {0u, 16u, 25u, 35u}) lengths[kMainTableSize + slot] = 2;  // 00 01 10 11
  lengths[kMainTableSize + 48 + 0] = 1;
  lengths[kMainTableSize + 48 + 1] = 1;
  BitWriter bits;
  PutLzTables(bits, lengths);
  ByteBuffer expected;
  for (unsigned i = 0; i < 300; i++) {
    expected.push_back(uint8_t((i * 11) & 127));
    bits.Put(0x80 | expected.back(), 8);
  }
  // 270: length 3, distance 257 (slot 16, 256 + 1): no bonus below 8 KB on this path.
  bits.Put(2, 3), bits.Put(1, 2), bits.Put(0, 7);
  ReferenceCopy(expected, 3, 257);
  // 256: the last copy again, its distance back into the ring.
  bits.Put(0, 3);
  ReferenceCopy(expected, 3, 257);
  // 257: the newest ring entry (257) with repeat length 2, one longer from 257 on.
  bits.Put(1, 3), bits.Put(0, 1);
  ReferenceCopy(expected, 3, 257);
  // 270 at 8192 (slot 25: 6144 + 1 + 2047): one longer; 257 at 8192: two longer.
  bits.Put(2, 3), bits.Put(2, 2), bits.Put(2047, 11);
  ReferenceCopy(expected, 4, 8192);
  bits.Put(1, 3), bits.Put(0, 1);
  ReferenceCopy(expected, 4, 8192);
  // 297 at 262144 (slot 35: 196608 + 1 + 65535): 227 + 2; then 257: 2 + 3; then 256.
  bits.Put(3, 3), bits.Put(0, 5), bits.Put(3, 2), bits.Put(65535, 16);
  ReferenceCopy(expected, 229, 262144);
  bits.Put(1, 3), bits.Put(0, 1);
  ReferenceCopy(expected, 5, 262144);
  bits.Put(0, 3);
  ReferenceCopy(expected, 5, 262144);

  const Extraction e = Extract(CompressedArchive(bits.Finish(), expected, uint32_t(expected.size())), "member.bin");
  EXPECT_EQ(e.result, 1);
  EXPECT_EQ(e.bytes, expected);
}

TEST(DecoderTables, AHeaderThatKeepsTheOldLengthsAddsToThemModulo16) {
  // 'a' and the table switch with 1-bit codes; after the switch a header with bit 0x4000
  // whose values are 0 for every symbol but 'b' (15: 0 + 15) and 269 (15: 1 + 15 = 0 mod 16).
  // Added to the old lengths: 'a' keeps its 1-bit code (0), 'b' gets a 15-bit one (1 and
  // fourteen 0s). Read as new lengths, 'a' would have none.
  const std::vector<uint8_t> first = Lengths({{'a', 1}, {269, 1}});
  std::vector<uint8_t> added(kLzTableSize, 0);
  added['b'] = 15;
  added[269] = 15;
  BitWriter bits;
  PutLzTables(bits, first);
  bits.Put(0, 1);  // 'a'
  bits.Put(1, 1);  // table switch
  PutLzTables(bits, added, true);
  bits.Put(0, 1);   // 'a'
  bits.Put(1, 1);   // 'b'
  bits.Put(0, 14);
  bits.Put(0, 1);   // 'a'
  const ByteBuffer expected = BytesOf("aaba");
  const Extraction e = Extract(CompressedArchive(bits.Finish(), expected, 4), "member.bin");
  EXPECT_EQ(e.result, 1);
  EXPECT_EQ(e.bytes, expected);
}

// An audio table header, lengths written plainly as in PutLzTables: in channel c's table the
// delta symbol deltaOf(c) and the table switch (256) get 1-bit codes, 0 and 1.
template <typename DeltaOf>
void PutAudioTables(BitWriter& bits, unsigned channels, DeltaOf deltaOf) {
  bits.Put(2, 2);  // audio mode, new lengths
  bits.Put(channels - 1, 2);
  for (unsigned s = 0; s < 19; s++) bits.Put(s < 16 ? 4 : 0, 4);
  for (unsigned c = 0; c < channels; c++) {
    for (unsigned i = 0; i < 257; i++) bits.Put(i == deltaOf(c) || i == 256 ? 1 : 0, 4);
  }
}

TEST(DecoderAudio, ChannelsTakeTurnsAndAHeaderWithFewerSendsTheCurrentOneBackTo0) {
  // With the weights still 0 (they first move at a channel's 32nd byte) each byte is its
  // channel's last byte minus the coded delta. Three channels with deltas 1, 2, 3: five bytes,
  // channels 0 1 2 0 1; then, at channel 2, a header with two channels and deltas 10, 20.
  BitWriter bits;
  PutAudioTables(bits, 3, [](unsigned c) { return c + 1; });
  bits.Put(0, 5);
  bits.Put(1, 1);  // table switch
  PutAudioTables(bits, 2, [](unsigned c) { return 10 * (c + 1); });
  bits.Put(0, 2);
  const ByteBuffer expected = {255, 254, 253, 254, 252, 244, 232};
  const Extraction e = Extract(CompressedArchive(bits.Finish(), expected, uint32_t(expected.size())), "member.bin");
  EXPECT_EQ(e.result, 1);
  EXPECT_EQ(e.bytes, expected);
}

TEST(DecoderWindow, LongMembersWrapTheWindowAndReachTheOutputInOrder) {
  // 1000 literals, then copies of 258 bytes at distance 1000 (slot 19: 768 + 1 + 231) up to
  // over 2 MB: the packed data spans several buffer fills, the window wraps twice and each
  // flush must put the window's end before its start.
  std::vector<uint8_t> lengths(kLzTableSize, 0);
  for (unsigned c = 0; c < 128; c++) lengths[c] = 8;
  lengths[256] = 2;
  lengths[297] = 2;
  lengths[kMainTableSize + 0] = 1;
  lengths[kMainTableSize + 19] = 1;
  BitWriter bits;
  PutLzTables(bits, lengths);
  ByteBuffer literals(1000);
  for (size_t i = 0; i < literals.size(); i++) {
    literals[i] = uint8_t((i * 37 + i / 7) & 127);
    bits.Put(0x80 | literals[i], 8);  // the 8-bit codes follow the two 2-bit ones
  }
  constexpr unsigned kCopies = 8500;
  for (unsigned k = 0; k < kCopies; k++) {
    bits.Put(1, 2);     // symbol 297: 224 + 3 + 31
    bits.Put(31, 5);
    bits.Put(1, 1);     // distance slot 19
    bits.Put(231, 8);
  }
  ByteBuffer expected(1000 + 258 * kCopies);
  for (size_t i = 0; i < expected.size(); i++) expected[i] = literals[i % 1000];
  const Extraction e = Extract(CompressedArchive(bits.Finish(), expected, uint32_t(expected.size())), "member.bin");
  EXPECT_EQ(e.result, 1);
  EXPECT_TRUE(e.bytes == expected);
}

TEST(DecoderStops, MalformedAndExhaustedStreamsFail) {
  BitWriter repeatFirst;  // a code-length list that starts with "repeat the previous length"
  repeatFirst.Put(0, 2);
  for (unsigned s = 0; s < 19; s++) repeatFirst.Put(s == 0 || s == 16 ? 1 : 0, 4);
  repeatFirst.Put(1, 1);
  repeatFirst.Put(3, 2);
  repeatFirst.Put(0, 32);

  BitWriter tableSwitches;  // nothing but table headers until the data ends: no byte ever comes
  for (int i = 0; i < 20; i++) {
    PutLzTables(tableSwitches, Lengths({{0, 1}, {269, 1}}));
    tableSwitches.Put(1, 1);
  }

  BitWriter emptyCopies;  // copies of the last length, which is 0: bits go, no byte comes
  PutLzTables(emptyCopies, Lengths({{0, 1}, {256, 1}}));
  emptyCopies.Put(3, 2);  // whole bytes: no padding bit could decode as a literal
  for (int i = 0; i < 30000; i++) emptyCopies.Put(0xFF, 8);

  ByteBuffer truncated = RunOfX();
  truncated.resize(truncated.size() - 1);

  const struct {
    const char* what;
    ByteBuffer packed;
  } cases[] = {
      {"repeat code first", repeatFirst.Finish()},
      {"table switches to the end", tableSwitches.Finish()},
      {"empty copies to the end", emptyCopies.Finish()},
      {"stream cut inside its last copy", truncated},
      {"no table header at all", ByteBuffer(3, 0)},
  };
  const ByteBuffer expected(100, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Extraction e = Extract(CompressedArchive(c.packed, expected, 100), "member.bin");
    EXPECT_EQ(e.result, 0);
    EXPECT_FALSE(e.gotBlock);
  }
}

TEST(DecoderStops, MemberCutShortOfItsPackedData) {
  ByteBuffer a = ReadFileBytes(TestDataPath("zxtune/test_v2.rar"));
  const size_t p3 = FindFileHeader(a, "p3.bin");
  ASSERT_NE(p3, std::string::npos);
  const uint32_t packed = Read32(a, p3 + kFieldPackedSize);
  Patch32(a, p3 + kFieldPackedSize, packed / 2);
  a.resize(p3 + 32 + 6 + packed / 2);
  const Extraction e = Extract(a, "p3.bin");
  EXPECT_EQ(e.result, 0);
  EXPECT_FALSE(e.gotBlock);
}

TEST(DecoderSolid, ContinuesOnlyInASolidArchiveAfterADecodedPredecessor) {
  const ByteBuffer solid = ReadFileBytes(TestDataPath("zxtune/test_v2solid5.rar"));
  ASSERT_FALSE(solid.empty());
  EXPECT_EQ(Extract(solid, "p5_solid.bin").result, 1);

  // Not solid any more: the member's 50 bytes cannot stand alone, whatever an extraction
  // before it left in the decoder.
  ByteBuffer plain = solid;
  plain[10] &= uint8_t(~0x08);
  MemoryFile file = MemoryFileOf(plain);
  EXPECT_EQ(Extract(&file, "p5.bin").result, 1);
  EXPECT_EQ(Extract(&file, "p5_solid.bin").result, 0);

  // A first member marked solid has no predecessor: it starts afresh and reads its tables,
  // even after an extraction that left the decoder in the audio mode.
  ByteBuffer firstMarked = solid;
  firstMarked[FindFileHeader(firstMarked, "p5.bin") + kFieldFlags] |= 0x10;
  EXPECT_EQ(Extract(ReadFileBytes(TestDataPath("zxtune/mm.rar")), "1.M").result, 1);
  EXPECT_EQ(Extract(firstMarked, "p5.bin").result, 1);

  // Members before the wanted one only pass on the decoder state: when one of them cannot be
  // decoded (more bytes claimed than its data holds, or than any data could), a member after
  // it that starts afresh still extracts.
  ByteBuffer passedOver = ReadFileBytes(TestDataPath("zxtune/test_v2.rar"));
  passedOver[10] |= 0x08;
  Patch32(passedOver, FindFileHeader(passedOver, "p1.bin") + kFieldUnpackedSize, 4 * 16384);
  Patch32(passedOver, FindFileHeader(passedOver, "p2.bin") + kFieldUnpackedSize, 0xFFFFFFFFu);
  EXPECT_EQ(Extract(passedOver, "p3.bin").result, 1);
  EXPECT_EQ(Extract(passedOver, "p1.bin").result, 0);

  // A damaged predecessor leaves nothing to continue from.
  ByteBuffer damaged = solid;
  damaged[FindFileHeader(damaged, "p5.bin") + 32 + 6 + 100] ^= 0xFF;
  EXPECT_EQ(Extract(damaged, "p5_solid.bin").result, 0);
}

}  // namespace
