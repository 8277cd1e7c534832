#include "archive/Unpack20.h"

#include <cstring>

#include "archive/ArchiveReader.h"

UnpackState g_Unpack;

namespace {

constexpr uint32_t kWindowMask = kArchiveWindowSize - 1;
constexpr unsigned kBufferKeep = 32;            // bytes kept at the start on a refill
constexpr uint32_t kRefillInLoop = 8162;        // refill points: the read point stays inside
constexpr uint32_t kRefillBeforeTables = 8167;  // the last 32 bytes when a refill happens
constexpr uint32_t kRefillInLengths = 8187;
constexpr uint32_t kFlushMargin = 270;          // more than the longest copy (260 bytes)
constexpr unsigned kTableSizeLz = kMainSymbols + kDistanceSymbols + kRepeatSymbols;
constexpr unsigned kSymbolTableSwitch = 269;
constexpr unsigned kSymbolRepeatLast = 256;
constexpr unsigned kSymbolAudioSwitch = 256;

const uint8_t kLengthBase[28] = {0,  1,  2,  3,  4,  5,  6,   7,   8,   10,  12,  14,  16, 20,
                                 24, 28, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224};
const uint8_t kLengthBits[28] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2,
                                 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};
const uint8_t kShortDistanceBase[8] = {0, 4, 8, 16, 32, 64, 128, 192};
const uint8_t kShortDistanceBits[8] = {2, 2, 3, 4, 5, 6, 6, 6};

struct DistanceSlots {
  uint32_t base[kDistanceSymbols];
  uint8_t bits[kDistanceSymbols];
  DistanceSlots() {
    uint32_t b = 0;
    for (unsigned i = 0; i < kDistanceSymbols; i++) {
      bits[i] = uint8_t(i < 34 ? (i / 2 > 1 ? i / 2 - 1 : 0) : 16);
      base[i] = b;
      b += 1u << bits[i];
    }
  }
};
const DistanceSlots kDistanceSlots;

UnpackState& s = g_Unpack;

// Bit input. The decoding loop keeps its read point and write position in locals (the window
// is written through a byte pointer, which the compiler must assume may alias the state) and
// puts them back in the state around every step that uses the state's copy.
inline uint32_t PeekBits16(const BitInput& in) {
  uint32_t word;  // four bytes from the read point, most significant first
  std::memcpy(&word, s.input + in.bytePos, sizeof word);
  return (__builtin_bswap32(word) >> (16 - in.bitPos)) & 0xFFFF;
}

inline void ConsumeBits(BitInput& in, unsigned n) {
  const uint32_t t = in.bitPos + n;
  in.bytePos += t >> 3;
  in.bitPos = t & 7;
}

inline uint32_t ReadBits(BitInput& in, unsigned n) {
  const uint32_t v = PeekBits16(in) >> (16 - n);
  ConsumeBits(in, n);
  return v;
}

inline unsigned UnpackDecodeSymbol(BitInput& in, const DecodeTable& table) {
  unsigned length;
  const unsigned symbol = DecodeTableLookup(table, PeekBits16(in), &length);
  ConsumeBits(in, length);
  return symbol;
}

// True once the decoder has consumed bits beyond the packed data.
inline bool InputOverrun(const BitInput& in) {
  return in.bytePos > s.inputEnd || (in.bytePos == s.inputEnd && in.bitPos > 0);
}

void UnpackFillBitBuffer(int initial) {
  if (initial) {
    const int r = UnpackReadPacked(s.input, kInputBufferSize);
    s.bytesInBuffer = s.inputEnd = uint32_t(r);
    s.bits.bytePos = 0;
    return;
  }
  const uint32_t keepFrom = kInputBufferSize - kBufferKeep;
  std::memmove(s.input, s.input + keepFrom, kBufferKeep);
  const uint32_t keptEnd = s.inputEnd > keepFrom ? s.inputEnd - keepFrom : 0;
  s.bits.bytePos &= kBufferKeep - 1;
  const int r = UnpackReadPacked(s.input + kBufferKeep, kInputBufferSize - kBufferKeep);
  s.bytesInBuffer = r > 0 ? uint32_t(r) + kBufferKeep : s.bits.bytePos;
  s.inputEnd = keptEnd + uint32_t(r);
}

void UnpackInit(bool solid) {
  s.bits.bytePos = s.bits.bitPos = 0;
  if (solid) return;
  s.currentChannel = 0;
  s.channelDelta = 0;
  std::memset(s.channelStates, 0, sizeof s.channelStates);
  std::memset(s.oldDistances, 0, sizeof s.oldDistances);
  s.oldDistanceCount = 0;
  s.lastLength = s.lastDistance = 0;
  std::memset(s.oldLengths, 0, sizeof s.oldLengths);
  s.writePos = s.flushedPos = 0;
  s.windowClean = 0;
}

// Reads a table header at the state's read point; 0 when it is malformed or runs past the
// packed data, and then the tables, the mode and the old lengths are left as they were.
int UnpackReadTables() {
  if (s.bits.bytePos > kRefillBeforeTables) UnpackFillBitBuffer(0);
  BitInput in = s.bits;
  const uint32_t header = PeekBits16(in);
  const int audioMode = (header & 0x8000) != 0;
  const bool addToOld = (header & 0x4000) != 0;
  ConsumeBits(in, 2);
  int channels = s.channels;
  unsigned tableSize = kTableSizeLz;
  if (audioMode) {
    channels = int((header >> 12) & 3) + 1;
    ConsumeBits(in, 2);
    tableSize = unsigned(channels) * kAudioSymbols;
  }
  unsigned char bitLengths[kBitLengthSymbols];
  for (unsigned i = 0; i < kBitLengthSymbols; i++) bitLengths[i] = uint8_t(ReadBits(in, 4));
  UnpackMakeDecodeTable(bitLengths, &s.bitLengthTable, kBitLengthSymbols);

  unsigned char lengths[kTableLengthsSize];
  unsigned i = 0;
  while (i < tableSize) {
    if (InputOverrun(in)) return 0;
    if (in.bytePos > kRefillInLengths) {
      s.bits = in;
      UnpackFillBitBuffer(0);
      in = s.bits;
    }
    const unsigned symbol = UnpackDecodeSymbol(in, s.bitLengthTable);
    if (symbol < 16) {
      lengths[i] = uint8_t((symbol + (addToOld ? s.oldLengths[i] : 0)) & 15);
      i++;
    } else if (symbol == 16) {
      if (i == 0) return 0;  // nothing before it to repeat
      unsigned n = ReadBits(in, 2) + 3;
      for (; n > 0 && i < tableSize; n--, i++) lengths[i] = lengths[i - 1];
    } else {
      unsigned n = symbol == 17 ? ReadBits(in, 3) + 3 : ReadBits(in, 7) + 11;
      for (; n > 0 && i < tableSize; n--, i++) lengths[i] = 0;
    }
  }
  if (InputOverrun(in)) return 0;

  s.bits = in;
  s.audioMode = audioMode;
  if (audioMode) {
    s.channels = channels;
    if (s.currentChannel >= s.channels) s.currentChannel = 0;
    for (int c = 0; c < s.channels; c++) {
      UnpackMakeDecodeTable(lengths + c * kAudioSymbols, &s.audioTables[c], kAudioSymbols);
    }
  } else {
    UnpackMakeDecodeTable(lengths, &s.mainTable, kMainSymbols);
    UnpackMakeDecodeTable(lengths + kMainSymbols, &s.distanceTable, kDistanceSymbols);
    UnpackMakeDecodeTable(lengths + kMainSymbols + kDistanceSymbols, &s.repeatTable, kRepeatSymbols);
  }
  if (!addToOld) std::memset(s.oldLengths, 0, sizeof s.oldLengths);
  std::memcpy(s.oldLengths, lengths, tableSize);
  return 1;
}

// Copies the bytes written since the last flush to the output block (the wanted member only);
// 0 when they would pass the member's size.
int UnpackFlush() {
  const uint32_t write = s.writePos;
  const uint32_t flushed = s.flushedPos;
  s.flushedPos = write;
  // Behind the flushed position: the write position has wrapped, every byte was written.
  if (write < flushed) s.windowClean = 1;
  if (!g_Reader.found) return 1;
  const uint32_t n = (write - flushed) & kWindowMask;
  unsigned* written = g_Reader.outputSize;
  if (uint64_t(*written) + n > g_Reader.file.unpackedSize) return 0;
  unsigned char* out = g_Reader.output + *written;
  const uint32_t firstPart = flushed + n <= kArchiveWindowSize ? n : kArchiveWindowSize - flushed;
  std::memcpy(out, g_Reader.window + flushed, firstPart);
  std::memcpy(out + firstPart, g_Reader.window, n - firstPart);
  *written += n;
  return 1;
}

// A copy from behind the first byte ever written reads zeros, as from a cleared window. Until
// the write position wraps it never falls behind the flushed position, and every byte from it
// to the window's end is unwritten: those are zeroed once, when a copy first reaches them.
void ZeroUnwrittenWindow(unsigned char* window, uint32_t write) {
  std::memset(window + write, 0, kArchiveWindowSize - write);
  s.windowClean = 1;
}

inline void CopyString(unsigned char* window, uint32_t& write, uint32_t length, uint32_t distance) {
  // distance - 1 >= write: the source starts at or after the write position (distance 0, from
  // an old distance never set, reads the byte about to be written).
  if (distance - 1 >= write && !s.windowClean && write >= s.flushedPos) ZeroUnwrittenWindow(window, write);
  s.oldDistances[s.oldDistanceCount++ & 3] = distance;
  s.lastDistance = distance;
  s.lastLength = length;
  uint32_t from = (write - distance) & kWindowMask;
  if (write + length <= kArchiveWindowSize && from + length <= kArchiveWindowSize) {
    // Byte by byte: a copy may overlap itself and repeat its pattern.
    unsigned char* dst = window + write;
    const unsigned char* src = window + from;
    for (uint32_t i = 0; i < length; i++) dst[i] = src[i];
    write = (write + length) & kWindowMask;
    return;
  }
  for (uint32_t i = 0; i < length; i++) {
    window[write] = window[from];
    write = (write + 1) & kWindowMask;
    from = (from + 1) & kWindowMask;
  }
}

// Longer copies with far distances: the format adds a byte at 8 KB and another at 256 KB.
inline uint32_t FarDistanceBonus(uint32_t distance) {
  return (distance >= 0x2000 ? 1 : 0) + (distance >= 0x40000 ? 1 : 0);
}

// A table header inside the loop: through the state's read point.
inline int ReadTablesFromLoop(BitInput& in) {
  s.bits = in;
  const int ok = UnpackReadTables();
  in = s.bits;
  return ok ? 0 : -1;
}

// Decodes one LZ symbol; returns the bytes it produced (0 for a table header), or -1 on a
// malformed table header.
inline int DecodeLzSymbol(unsigned char* window, BitInput& in, uint32_t& write) {
  const unsigned symbol = UnpackDecodeSymbol(in, s.mainTable);
  if (symbol < 256) {
    window[write] = uint8_t(symbol);
    write = (write + 1) & kWindowMask;
    return 1;
  }
  if (symbol >= 270) {
    const unsigned j = symbol - 270;
    uint32_t length = kLengthBase[j] + 3 + ReadBits(in, kLengthBits[j]);
    const unsigned slot = UnpackDecodeSymbol(in, s.distanceTable);
    const uint32_t distance = kDistanceSlots.base[slot] + 1 + ReadBits(in, kDistanceSlots.bits[slot]);
    length += FarDistanceBonus(distance);
    CopyString(window, write, length, distance);
    return int(length);
  }
  if (symbol == kSymbolTableSwitch) return ReadTablesFromLoop(in);
  if (symbol == kSymbolRepeatLast) {
    const uint32_t length = s.lastLength;
    CopyString(window, write, length, s.lastDistance);
    return int(length);
  }
  if (symbol < 261) {
    const uint32_t distance = s.oldDistances[(s.oldDistanceCount - (symbol - 256)) & 3];
    const unsigned j = UnpackDecodeSymbol(in, s.repeatTable);
    uint32_t length = kLengthBase[j] + 2 + ReadBits(in, kLengthBits[j]);
    length += FarDistanceBonus(distance) + (distance >= 0x101 ? 1 : 0);
    CopyString(window, write, length, distance);
    return int(length);
  }
  const unsigned j = symbol - 261;
  const uint32_t distance = kShortDistanceBase[j] + 1 + ReadBits(in, kShortDistanceBits[j]);
  CopyString(window, write, 2, distance);
  return 2;
}

inline int DecodeAudioSymbol(unsigned char* window, BitInput& in, uint32_t& write) {
  const unsigned symbol = UnpackDecodeSymbol(in, s.audioTables[s.currentChannel]);
  if (symbol == kSymbolAudioSwitch) return ReadTablesFromLoop(in);
  window[write] = UnpackAudioDecode(uint8_t(symbol));
  write = (write + 1) & kWindowMask;
  if (++s.currentChannel == s.channels) s.currentChannel = 0;
  return 1;
}

// A table header may close a member, so that a solid member after it starts with its tables.
// Bytes after the last symbol (an encrypted member's padding, say) may decode as a switch
// that cannot be read: that is no switch, and the tables stay as they were.
void UnpackCheckTableSwitch() {
  BitInput in = s.bits;
  if (s.bytesInBuffer < in.bytePos + 5) return;
  const unsigned symbol = UnpackDecodeSymbol(in, s.audioMode ? s.audioTables[s.currentChannel] : s.mainTable);
  const unsigned switchSymbol = s.audioMode ? kSymbolAudioSwitch : kSymbolTableSwitch;
  if (symbol != switchSymbol || InputOverrun(in)) return;
  s.bits = in;
  UnpackReadTables();  // the read point is not used after the member
}

}  // namespace

int UnpackFile(unsigned char* window) {
  // A member continues its predecessor's state only in a solid archive after that
  // predecessor was decoded whole in this extraction; otherwise it starts afresh.
  const bool solid = (g_Reader.file.flags & kFileFlagSolid) && (g_Reader.mainFlags & kMainFlagSolid) &&
                     g_Reader.decoderPrimed;
  g_Reader.decoderPrimed = 0;
  UnpackInit(solid);
  UnpackFillBitBuffer(1);
  if (!solid && !UnpackReadTables()) return 0;
  int64_t left = g_Reader.unpackedLeft - 1;
  BitInput in = s.bits;
  uint32_t write = s.writePos;
  while (left >= 0) {
    if (InputOverrun(in)) return 0;
    if (in.bytePos > kRefillInLoop) {
      s.bits = in;
      UnpackFillBitBuffer(0);
      in = s.bits;
    }
    if (((s.flushedPos - write) & kWindowMask) < kFlushMargin && s.flushedPos != write) {
      s.writePos = write;
      if (!UnpackFlush()) return 0;
    }
    const int produced = s.audioMode ? DecodeAudioSymbol(window, in, write) : DecodeLzSymbol(window, in, write);
    if (produced < 0) return 0;
    left -= produced;
  }
  s.bits = in;
  s.writePos = write;
  g_Reader.unpackedLeft = left;
  if (InputOverrun(s.bits)) return 0;
  UnpackCheckTableSwitch();
  if (!UnpackFlush()) return 0;
  g_Reader.decoderPrimed = 1;
  return 1;
}
