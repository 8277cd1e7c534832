// The audio predictor's weights move every 32nd byte of a channel towards the smallest error
// and stop at -17 and 16.
#include <gtest/gtest.h>

#include <cstring>

#include "archive/Unpack20.h"

namespace {

TEST(AudioPredictor, TheSmallestErrorMovesOneWeightWithinItsBounds) {
  const struct {
    const char* what;
    int smallest[2];  // errors left at 0; the rest start high
    int weightIndex;
    int32_t before;
    int32_t after;
  } cases[] = {
      {"index 1 lowers weight 1", {1, 1}, 0, -16, -17},
      {"weight 1 stops at -17", {1, 1}, 0, -17, -17},
      {"index 2 raises weight 1", {2, 2}, 0, 15, 16},
      {"weight 1 stops at 16", {2, 2}, 0, 16, 16},
      {"index 9 lowers weight 5", {9, 9}, 4, 3, 2},
      {"index 10 raises weight 5", {10, 10}, 4, 3, 4},
      {"a tie goes to the first: index 3 lowers weight 2", {3, 4}, 1, 0, -1},
      {"index 0 changes nothing", {0, 0}, 0, 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(&g_Unpack, 0, sizeof g_Unpack);
    g_Unpack.channels = 1;
    AudioChannelState& v = g_Unpack.channelStates[0];
    v.weight[c.weightIndex] = c.before;
    for (uint32_t& e : v.errors) e = 1000;
    v.errors[c.smallest[0]] = 0;
    v.errors[c.smallest[1]] = 0;
    v.byteCount = 31;  // the next byte is the channel's 32nd
    // Every delta, the last byte and the coded error are 0: no error grows, nothing is predicted.
    EXPECT_EQ(UnpackAudioDecode(0), 0);
    EXPECT_EQ(v.weight[c.weightIndex], c.after);
    for (uint32_t e : v.errors) EXPECT_EQ(e, 0u);
  }
}

TEST(AudioPredictor, DeltasShiftAndTheChannelDeltaIsShared) {
  std::memset(&g_Unpack, 0, sizeof g_Unpack);
  g_Unpack.channels = 2;
  // Channel 0 with weight1 = 8 predicts from its last delta; codes 0 keep the prediction.
  AudioChannelState& v = g_Unpack.channelStates[0];
  v.lastByte = 10;
  v.lastDelta = 4;
  v.weight[0] = 8;
  // p = 8 * 10 + 8 * 4 = 112, predicted 14; coded error 2 gives 12.
  EXPECT_EQ(UnpackAudioDecode(2), 12);
  EXPECT_EQ(v.delta[0], 4);
  EXPECT_EQ(v.delta[1], 4);  // last delta - old delta1 (0)
  EXPECT_EQ(v.lastDelta, 2);
  EXPECT_EQ(g_Unpack.channelDelta, 2);
  EXPECT_EQ(v.lastByte, 12);
  EXPECT_EQ(v.byteCount, 1u);
}

}  // namespace
