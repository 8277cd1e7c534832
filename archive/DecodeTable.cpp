/*
 * Turns code lengths into a DecodeTable. Counts per length give the limits and positions, the
 * symbols are sorted by length, and the short codes are then spread over the quick lookup. Lengths
 * 1, 2, 2 give limit[1] = 0x8000 and limit[2] = 0xFFFF, so 0xC000 decodes as symbol 2.
 */
#include "archive/DecodeTable.h"

#include <cstring>

namespace {

constexpr unsigned kMaxCodeLength = 15;
constexpr uint32_t kLimitCap = 0xFFFF;

void FillQuickLookup(DecodeTable* table) {
  // Zero sends a lookup on to the limit search, so entries not filled below must not keep an old
  // length.
  std::memset(table->quickLength, 0, sizeof table->quickLength);
  constexpr unsigned shift = 16 - kQuickBits;
  for (unsigned length = 1; length <= kQuickBits; length++) {
    // Up to length 10 every limit is a multiple of 64 (or capped, covering all the rest), so
    // the length and the symbol depend only on the first 10 bits.
    if (table->limit[length - 1] >= kLimitCap) break;
    const uint32_t first = table->limit[length - 1] >> shift;
    const uint32_t end = table->limit[length] >= kLimitCap ? (1u << kQuickBits) : table->limit[length] >> shift;
    for (uint32_t p = first; p < end; p++) {
      table->quickLength[p] = uint8_t(length);
      table->quickSymbol[p] = DecodeTableSymbolAt(*table, p << shift, length);
    }
  }
}

}  // namespace

void UnpackMakeDecodeTable(const unsigned char* lengths, DecodeTable* table, int count) {
  uint32_t lengthCount[16] = {};
  for (int s = 0; s < count; s++) lengthCount[lengths[s] & 15]++;
  // Unused symbols are not stored, so they must not shift position[1].
  lengthCount[0] = 0;

  uint32_t next[16];
  table->limit[0] = 0;
  table->position[0] = 0;
  uint32_t n = 0;
  for (unsigned length = 1; length <= kMaxCodeLength; length++) {
    n = 2 * (n + lengthCount[length]);
    const uint32_t limit = n << (kMaxCodeLength - length);
    table->limit[length] = limit < kLimitCap ? limit : kLimitCap;
    table->position[length] = table->position[length - 1] + lengthCount[length - 1];
    next[length] = table->position[length];
  }
  uint32_t used = 0;
  for (int s = 0; s < count; s++) {
    const unsigned length = lengths[s] & 15;
    if (length == 0) continue;
    table->symbol[next[length]++] = uint16_t(s);
    used++;
  }
  // Lookups in an empty table fall back to symbol[0], which the loop above left unset.
  if (used == 0) table->symbol[0] = 0;
  table->usedSymbols = used;
  table->symbolCount = uint32_t(count);
  // Comes last because it reads the finished limits, positions, symbols and usedSymbols.
  FillQuickLookup(table);
}
