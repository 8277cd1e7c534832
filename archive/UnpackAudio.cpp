/*
 * Turns a coded error byte into an audio byte: a prediction from the channel's last byte and five
 * weighted deltas, minus the error. After every 32 bytes of a channel, the error totals gathered
 * on the way move at most one weight by one step. Each call builds on the history left by earlier
 * ones, so bytes must be decoded in stream order with currentChannel set beforehand.
 */
#include "archive/Unpack20.h"

namespace {

constexpr int kWeightMin = -16;  // lowered only while at or above: it can reach -17
constexpr int kWeightMax = 16;   // raised only while below
constexpr uint32_t kAdaptInterval = 32;

int32_t AsSignedByte(int32_t v) {
  v &= 0xFF;
  return v >= 128 ? v - 256 : v;
}

int32_t Absolute(int32_t v) { return v < 0 ? -v : v; }

// Every 32 bytes the weight whose change would have made the smallest error moves.
void AdaptWeights(AudioChannelState& v) {
  unsigned best = 0;
  uint32_t smallest = v.errors[0];
  v.errors[0] = 0;
  for (unsigned i = 1; i < 11; i++) {
    if (v.errors[i] < smallest) {
      smallest = v.errors[i];
      best = i;
    }
    v.errors[i] = 0;
  }
  // Slot 0 totals the error with no change. Odd slots lower a weight and even ones raise it: best
  // = 4 raises weight[(4 - 1) / 2], that is weight[1]. A tie keeps the lower slot.
  if (best == 0) return;
  int32_t& weight = v.weight[(best - 1) / 2];
  if (best % 2 == 1) {
    if (weight >= kWeightMin) weight--;
  } else if (weight < kWeightMax) {
    weight++;
  }
}

}  // namespace

unsigned char UnpackAudioDecode(unsigned char delta) {
  AudioChannelState& v = g_Unpack.channelStates[g_Unpack.currentChannel];
  const int32_t channelDelta = g_Unpack.channelDelta;
  v.byteCount++;
  v.delta[3] = v.delta[2];
  v.delta[2] = v.delta[1];
  // Needs the old delta[0], so it must come before the next line replaces it.
  v.delta[1] = v.lastDelta - v.delta[0];
  v.delta[0] = v.lastDelta;
  const int32_t p = 8 * v.lastByte + v.weight[0] * v.delta[0] + v.weight[1] * v.delta[1] +
                    v.weight[2] * v.delta[2] + v.weight[3] * v.delta[3] + v.weight[4] * channelDelta;
  const int32_t predicted = (p >> 3) & 0xFF;
  const int32_t c = predicted - int32_t(delta);
  const int32_t d = AsSignedByte(delta) * 8;
  v.errors[0] += uint32_t(Absolute(d));
  for (int i = 0; i < 4; i++) {
    v.errors[1 + 2 * i] += uint32_t(Absolute(d - v.delta[i]));
    v.errors[2 + 2 * i] += uint32_t(Absolute(d + v.delta[i]));
  }
  v.errors[9] += uint32_t(Absolute(d - channelDelta));
  v.errors[10] += uint32_t(Absolute(d + channelDelta));
  // The difference is wrapped to a signed byte: going from 250 to 2 gives -248, which becomes 8.
  v.lastDelta = g_Unpack.channelDelta = AsSignedByte(c - v.lastByte);
  v.lastByte = c;
  if ((v.byteCount & (kAdaptInterval - 1)) == 0) AdaptWeights(v);
  return uint8_t(c & 0xFF);
}
