// Canonical Huffman decode tables of the RAR 2.0 decoder: the limits and positions of the
// format, plus a lookup by the next 10 bits that answers every code of 10 bits or fewer
// without a search.
#pragma once
#include <cstdint>

constexpr unsigned kMaxTableSymbols = 298;
constexpr unsigned kQuickBits = 10;

struct DecodeTable {
  uint32_t symbolCount;          // symbols of the table
  uint32_t usedSymbols;          // symbols with a nonzero code length
  uint32_t limit[16];            // one past the largest left-aligned code of length <= L
  uint32_t position[16];         // index in symbol[] of the first code of length L
  uint16_t symbol[kMaxTableSymbols];  // sorted by code length, then by value
  uint8_t quickLength[1u << kQuickBits];  // 0: the code is longer, search the limits
  uint16_t quickSymbol[1u << kQuickBits];
};

// The symbol of a left-aligned code v of length L; an index past the used symbols (codes
// that the lengths leave unassigned) decodes as the first symbol.
inline uint16_t DecodeTableSymbolAt(const DecodeTable& table, uint32_t v, unsigned length) {
  uint32_t k = table.position[length] + ((v - table.limit[length - 1]) >> (16 - length));
  if (k >= table.usedSymbols) k = 0;
  return table.symbol[k];
}

// Decodes the 16 bits v at the read point (bit 0 ignored): returns the symbol and sets
// *length to the bits its code takes.
inline uint16_t DecodeTableLookup(const DecodeTable& table, uint32_t v, unsigned* length) {
  v &= 0xFFFE;
  const uint32_t quick = v >> (16 - kQuickBits);
  unsigned l = table.quickLength[quick];
  if (l != 0) {
    *length = l;
    return table.quickSymbol[quick];
  }
  l = kQuickBits + 1;
  while (l < 15 && v >= table.limit[l]) l++;
  *length = l;
  return DecodeTableSymbolAt(table, v, l);
}

// Builds table from count code lengths (taken AND 15; 0 = unused symbol).
void UnpackMakeDecodeTable(const unsigned char* lengths, DecodeTable* table, int count);
