/*
 * Checks the reading and playing of .ifl texture lists, with no list file needed. Text goes
 * through ParseIflText to names and durations, while the playback tests build their frames
 * directly. AdvanceIflClock adds elapsed milliseconds to a time counted in units of 100 ms and
 * wraps it into the sum of the durations; SelectIflFrame turns that time into a frame index. Both
 * must agree on the end of the list: a time equal to the total stays unwrapped and shows the last
 * frame.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/IflList.h"

using namespace std::string_literals;

namespace {

// Passes the string's own size, so text after an embedded NUL still reaches the parser.
std::vector<IflLine> Parse(const std::string& text) { return ParseIflText(text.data(), text.size()); }

std::vector<IflFrame> Frames(std::initializer_list<float> durations) {
    std::vector<IflFrame> frames;
    for (float d : durations) {
        IflFrame frame;
        frame.duration = d;
        frames.push_back(frame);
    }
    return frames;
}

} // namespace

TEST(IflList, ParsesNamesAndDurations) {
    const std::vector<IflLine> lines = Parse("rl01.jpg 5\r\nrl02.jpg 20\r\n");
    ASSERT_EQ(2u, lines.size());
    EXPECT_STREQ("rl01.jpg", lines[0].name);
    EXPECT_EQ(5.0f, lines[0].duration);
    EXPECT_STREQ("rl02.jpg", lines[1].name);
    EXPECT_EQ(20.0f, lines[1].duration);
}

TEST(IflList, ToleratesLinesOffTheFormat) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::pair<std::string, float>> expected;
    };
    // A name of exactly this length is already refused; the longest accepted one is shorter.
    const std::string longName(kTextureNameLength, 'n');
    // A bad name drops its line and parsing goes on with the next, while a bad duration keeps the
    // line: -5 and x9 become 0, a huge one the maximum. The s suffix keeps the text beyond the
    // NUL, where a plain literal would end.
    const Case cases[] = {
        {"no final line end", "a.jpg 3\r\nb.jpg 4", {{"a.jpg", 3}, {"b.jpg", 4}}},
        {"LF line ends", "a.jpg 3\nb.jpg 4\n", {{"a.jpg", 3}, {"b.jpg", 4}}},
        {"no duration", "a.jpg\r\nb.jpg 2\r\n", {{"a.jpg", 0}, {"b.jpg", 2}}},
        {"text as duration", "a.jpg x9\r\n", {{"a.jpg", 0}}},
        {"trailing words", "a.jpg 7 extra words\r\nb.jpg 1\r\n", {{"a.jpg", 7}, {"b.jpg", 1}}},
        {"empty lines", "\r\n\r\na.jpg 2\r\n\r\n", {{"a.jpg", 2}}},
        {"negative duration", "a.jpg -5\r\n", {{"a.jpg", 0}}},
        {"huge duration", "a.jpg 99999999999999999999\r\n", {{"a.jpg", kMaxIflFrameDuration}}},
        {"name too long", longName + " 5\r\nb.jpg 1\r\n", {{"b.jpg", 1}}},
        {"control bytes in the name", "a\0b.jpg 3\r\n\x01 4\r\nc.jpg 1\r\n"s, {{"c.jpg", 1}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<IflLine> lines = Parse(c.text);
        // Must be an ASSERT: the loop below indexes both lists by one count.
        ASSERT_EQ(c.expected.size(), lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(c.expected[i].first, lines[i].name);
            EXPECT_EQ(c.expected[i].second, lines[i].duration);
        }
    }
}

TEST(IflList, RecognisesListNames) {
    EXPECT_TRUE(IsIflName("rl01.ifl"));
    EXPECT_TRUE(IsIflName("RL01.IfL"));
    // No dot is required, only the three last letters in either case; a shorter name has to be
    // refused.
    EXPECT_TRUE(IsIflName("ifl"));
    EXPECT_FALSE(IsIflName("fl"));
    EXPECT_FALSE(IsIflName("rl01.jpg"));
}

TEST(IflList, FrameAtTimes) {
    const std::vector<IflFrame> frames = Frames({5, 5});
    struct Case {
        float time;
        int frame;
    };
    // A frame holds from its start up to, but not including, its end: 4.99 is frame 0 and 5.0 is
    // frame 1. The total, 10.0, would fall past the end and stays on frame 1.
    const Case cases[] = {{0.0f, 0}, {4.99f, 0}, {5.0f, 1}, {9.99f, 1}, {10.0f, 1}};
    for (const Case& c : cases) EXPECT_EQ(c.frame, SelectIflFrame(frames, c.time)) << c.time;
    // An empty list gives -1, which a caller must rule out before indexing.
    EXPECT_EQ(-1, SelectIflFrame({}, 0.0f));
    // All durations 0: the last frame at every time.
    EXPECT_EQ(2, SelectIflFrame(Frames({0, 0, 0}), 0.0f));
    EXPECT_EQ(2, SelectIflFrame(Frames({0, 0, 0}), 123.0f));
}

TEST(IflList, ClockWraps) {
    const std::vector<IflFrame> frames = Frames({5, 5});
    float time = AdvanceIflClock(0.0f, 1000.0f, frames); // 10 units: the total itself stays
    EXPECT_FLOAT_EQ(10.0f, time);
    EXPECT_EQ(1, SelectIflFrame(frames, time));
    // 1 ms is 0.01 units, and 10.01 less 10 leaves 0.01 with the rounding error of the larger
    // number, hence the tolerance.
    time = AdvanceIflClock(time, 1.0f, frames); // one more millisecond wraps to the start
    EXPECT_NEAR(0.01f, time, 1e-5f);
    EXPECT_EQ(0, SelectIflFrame(frames, time));
    EXPECT_FLOAT_EQ(10.0f, AdvanceIflClock(0.0f, 3000.0f, frames)); // a whole multiple shows the last frame
    EXPECT_NEAR(2.5f, AdvanceIflClock(0.0f, 1250.0f, frames), 1e-5f);
}

TEST(IflList, ClockWithoutTotalJustGrows) {
    // 200 ms add 2 units to 1; with a total of 0 there is nothing to wrap into.
    EXPECT_FLOAT_EQ(3.0f, AdvanceIflClock(1.0f, 200.0f, {}));
    EXPECT_FLOAT_EQ(3.0f, AdvanceIflClock(1.0f, 200.0f, Frames({0, 0})));
}

TEST(IflList, HugeClockOrTinyTotalWrapsAtOnce) {
    // Repeated subtraction would never finish here: 1e9 - 0.001 == 1e9 in single precision.
    const float time = AdvanceIflClock(1e9f, 0.0f, Frames({0.001f}));
    // Zero is excluded because a whole multiple lands on the total, not on the start.
    EXPECT_GT(time, 0.0f);
    EXPECT_LE(time, 0.001f);
    const float longFrames = AdvanceIflClock(0.0f, 1e12f, Frames({kMaxIflFrameDuration, kMaxIflFrameDuration}));
    EXPECT_LE(longFrames, 2 * kMaxIflFrameDuration);
}
