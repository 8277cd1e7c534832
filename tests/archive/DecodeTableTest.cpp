// The 10-bit lookup of the decode tables answers exactly as the search over the limits does,
// for complete, incomplete and over-full sets of code lengths.
#include <gtest/gtest.h>

#include <random>

#include "archive/DecodeTable.h"

namespace {

// The decode by the limits alone: the smallest length whose limit lies above v.
unsigned SearchedSymbol(const DecodeTable& t, uint32_t v, unsigned* length) {
  v &= 0xFFFE;
  unsigned l = 1;
  while (l < 15 && v >= t.limit[l]) l++;
  *length = l;
  return DecodeTableSymbolAt(t, v, l);
}

TEST(DecodeTable, LookupMatchesTheSearchForEveryCode) {
  std::mt19937 random(20);
  for (int round = 0; round < 200; round++) {
    const int count = round % 2 ? 298 : 19;
    std::vector<unsigned char> lengths(count);
    const int maxLength = 1 + round % 15;
    for (auto& l : lengths) l = random() % 3 == 0 ? 0 : uint8_t(1 + random() % maxLength);
    DecodeTable table;
    UnpackMakeDecodeTable(lengths.data(), &table, count);
    for (uint32_t v = 0; v < 0x10000; v++) {
      unsigned quickLength, searchedLength;
      const unsigned quick = DecodeTableLookup(table, v, &quickLength);
      const unsigned searched = SearchedSymbol(table, v, &searchedLength);
      ASSERT_EQ(quick, searched) << "round " << round << " v " << v;
      ASSERT_EQ(quickLength, searchedLength) << "round " << round << " v " << v;
    }
  }
}

TEST(DecodeTable, CanonicalCodesDecodeToTheirSymbols) {
  // Lengths 2, 2, 3, 3, 3, 3 (and two unused): codes 00 01 100 101 110 111.
  const unsigned char lengths[8] = {2, 0, 2, 3, 3, 0, 3, 3};
  DecodeTable table;
  UnpackMakeDecodeTable(lengths, &table, 8);
  const struct {
    uint32_t code;
    unsigned bits;
    unsigned symbol;
  } cases[] = {{0, 2, 0}, {1, 2, 2}, {4, 3, 3}, {5, 3, 4}, {6, 3, 6}, {7, 3, 7}};
  for (const auto& c : cases) {
    unsigned length;
    EXPECT_EQ(DecodeTableLookup(table, c.code << (16 - c.bits), &length), c.symbol);
    EXPECT_EQ(length, c.bits);
  }
}

}  // namespace
