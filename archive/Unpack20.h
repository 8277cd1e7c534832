// The RAR 2.0 decoder: LZ77 over a 1 MB window with Huffman codes whose lengths travel in the
// data, and the multimedia mode that predicts up to four interleaved audio channels.
#pragma once
#include <cstdint>

#include "archive/DecodeTable.h"

constexpr unsigned kInputBufferSize = 8192;
constexpr unsigned kMainSymbols = 298;
constexpr unsigned kDistanceSymbols = 48;
constexpr unsigned kRepeatSymbols = 28;
constexpr unsigned kBitLengthSymbols = 19;
constexpr unsigned kAudioSymbols = 257;
constexpr unsigned kMaxAudioChannels = 4;
constexpr unsigned kTableLengthsSize = kMaxAudioChannels * kAudioSymbols;

struct AudioChannelState {
  int32_t weight[5];
  int32_t delta[4];
  int32_t lastDelta;
  uint32_t errors[11];
  uint32_t byteCount;
  int32_t lastByte;  // only the low 8 bits matter
};

// The read point: bit (7 - bitPos) of input[bytePos], most significant bit first.
struct BitInput {
  uint32_t bytePos;
  uint32_t bitPos;
};

struct UnpackState {
  uint32_t writePos;
  uint32_t flushedPos;
  // 0 until the window has been written whole or zeroed: a fresh state starts at position 0
  // on a window that is not cleared, so the bytes from the write position to the end are
  // stale until then, and a copy that reaches into them zeroes them first.
  int windowClean;
  // The peek reads up to 4 bytes past the read point; the padding keeps that in the buffer.
  unsigned char input[kInputBufferSize + 8];
  BitInput bits;
  uint32_t bytesInBuffer;
  uint32_t inputEnd;  // bytes of real packed data in the buffer: reading past them is an error
  uint32_t oldDistances[4];
  uint32_t oldDistanceCount;
  uint32_t lastDistance;
  uint32_t lastLength;
  DecodeTable mainTable;
  DecodeTable distanceTable;
  DecodeTable repeatTable;
  DecodeTable bitLengthTable;
  DecodeTable audioTables[kMaxAudioChannels];
  unsigned char oldLengths[kTableLengthsSize];
  int audioMode;
  int channels;
  int currentChannel;
  int32_t channelDelta;
  AudioChannelState channelStates[kMaxAudioChannels];
};

extern UnpackState g_Unpack;

// Decodes the current member into the window and, when it is the wanted one, the output
// block. 0: the data is damaged (read past its end, a malformed table header, or output
// beyond the member's size); the caller then refuses the member.
int UnpackFile(unsigned char* window);
// The next audio byte of the current channel, from its coded error.
unsigned char UnpackAudioDecode(unsigned char delta);
