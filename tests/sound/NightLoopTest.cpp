// The generated music: its length and format, and a seamless wrap from its last frame to its
// first: no step larger than the music's own steps around the wrap, no bend in the waveform
// there sharper than the music's own (a click is a step in an otherwise smooth curve: it shows
// in the second difference long before it outgrows the music's own steps), and no fade to
// silence.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "audiolib/OggStream.h"

namespace {

TEST(NightLoop, LoopsWithoutAClick) {
    std::ifstream in(NIGHT_LOOP_OGG, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    OggStream stream;
    ASSERT_EQ(stream.OpenMemory(bytes.data(), bytes.size()), 0);
    ASSERT_EQ(stream.Channels(), 2);
    ASSERT_EQ(stream.SampleRate(), 44100u);
    std::vector<int16_t> pcm;
    std::vector<int16_t> chunk(4096 * 2);
    for (int got; (got = stream.Read(chunk.data(), 4096)) > 0;) pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + got * 2);
    const size_t frames = pcm.size() / 2;
    EXPECT_GE(frames, 60u * 44100u);
    EXPECT_LE(frames, 120u * 44100u);

    const size_t window = 2048; // frames each side of the wrap
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        auto at = [&](size_t frame) { return int(pcm[(frame % frames) * 2 + side]); };
        auto bend = [&](size_t frame) { return std::abs(at(frame + 1) - 2 * at(frame) + at(frame - 1)); };
        int largestNearbyStep = 0;
        int largestNearbyBend = 0;
        double energy = 0;
        for (size_t f = frames - window; f < frames + window; ++f) {
            energy += double(at(f)) * at(f);
            if (f == frames - 1) continue; // the wrap itself
            largestNearbyStep = std::max(largestNearbyStep, std::abs(at(f + 1) - at(f)));
            if (f != frames) largestNearbyBend = std::max(largestNearbyBend, bend(f));
        }
        const int wrapStep = std::abs(at(frames) - at(frames - 1));
        const int wrapBend = std::max(bend(frames - 1), bend(frames)); // around the last and the first frame
        EXPECT_LE(wrapStep, largestNearbyStep) << "wrap step " << wrapStep;
        EXPECT_LE(wrapBend, largestNearbyBend) << "wrap bend " << wrapBend;
        std::printf("side %d: wrap step %d, largest step nearby %d; wrap bend %d, largest bend nearby %d\n", side,
                    wrapStep, largestNearbyStep, wrapBend, largestNearbyBend);
        // The music plays on through the wrap instead of fading out and in.
        EXPECT_GT(std::sqrt(energy / (2 * window)), 1000.0);
    }
}

} // namespace
