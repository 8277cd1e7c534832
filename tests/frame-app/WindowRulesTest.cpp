/*
 * Checks DecideWindowAction, which maps a window message, its wParam and a WindowRuleState to a
 * WindowAction. The table test gives each row a fresh state with the mouse setting off and
 * compares a single decision. The MouseMoves tests instead send runs of moves through one state,
 * because that answer depends on how much of the tolerance count the earlier moves have used up.
 * No window is created, so what is done with an action is outside these tests.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "frame/WindowRules.h"

namespace {

namespace M = WindowMessage;
namespace S = SystemCommand;

// One message sent to one state. The name appears in failure output and also becomes the test's
// name, so two rows must still differ after blanks turn into underscores.
struct RuleCase {
    const char* name;
    SaverMode mode;
    bool passwordCheckLoaded;
    bool mainLoopRunning;
    uint32_t message;
    uint64_t wParam;
    WindowAction action;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RuleCase. Without it a failure would print the row as raw bytes.
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

class WindowRuleTable : public ::testing::TestWithParam<RuleCase> {};

TEST_P(WindowRuleTable, DecidesAction)
{
    const RuleCase& c = GetParam();
    // The fields are set by position, so a change in the order of WindowRuleState would silently
    // shift them. The fixed false is the exit-on-mouse-move setting.
    WindowRuleState state{c.mode, false, c.passwordCheckLoaded, c.mainLoopRunning, kMouseMovesTolerated};
    EXPECT_EQ(DecideWindowAction(&state, c.message, c.wParam), c.action) << c.name;
    // No row sends a mouse move, so the count must come back untouched. A rule that spent
    // tolerance on another message would fail here even if its action were right.
    EXPECT_EQ(state.mouseTolerance, kMouseMovesTolerated) << c.name;
}

constexpr SaverMode Full = ModeFullScreen;
constexpr SaverMode Test = ModeTestWindow;
constexpr SaverMode Preview = ModePreview;
constexpr WindowAction Close = WindowAction::TryClose;
constexpr WindowAction Pass = WindowAction::PassOn;

// Two pairs of rows fix how wParam is compared. S::Close | 2 passes on, so a system command must
// match as a whole value, while 0x10000 | kPreviewTimerId still ends the preview pump, so the high
// bits of a timer id are ignored. A shared mask for both messages would break one of them.
INSTANTIATE_TEST_SUITE_P(
    Messages, WindowRuleTable,
    ::testing::Values(
        // Full screen: keys, buttons, deactivation, four system commands and suspend end it.
        RuleCase{"full key", Full, false, true, M::KeyDown, 0x41, Close},
        RuleCase{"full left", Full, false, true, M::LButtonDown, 0, Close},
        RuleCase{"full right", Full, false, true, M::RButtonDown, 0, Close},
        RuleCase{"full middle", Full, false, true, M::MButtonDown, 0, Close},
        RuleCase{"full deactivated", Full, false, true, M::ActivateApp, 0, Close},
        RuleCase{"full activated", Full, false, true, M::ActivateApp, 1, Pass},
        RuleCase{"full sc close", Full, false, true, M::SysCommand, S::Close, Close},
        RuleCase{"full sc next", Full, false, true, M::SysCommand, S::NextWindow, Close},
        RuleCase{"full sc prev", Full, false, true, M::SysCommand, S::PrevWindow, Close},
        RuleCase{"full sc screensave", Full, false, true, M::SysCommand, S::ScreenSave, Close},
        RuleCase{"full sc close with low bits", Full, false, true, M::SysCommand, S::Close | 2, Pass},
        RuleCase{"full sc minimize", Full, false, true, M::SysCommand, 0xF020, Pass},
        RuleCase{"full suspend", Full, false, true, M::PowerBroadcast, kPowerSuspend, Close},
        RuleCase{"full suspend with password check", Full, true, true, M::PowerBroadcast, kPowerSuspend, Pass},
        RuleCase{"full other power notice", Full, false, true, M::PowerBroadcast, 7, Pass},
        RuleCase{"full cursor", Full, false, true, M::SetCursor, 0, WindowAction::KeepCursorHidden},
        // Test window: only the suspend notice and mouse moves (below) end it.
        RuleCase{"test key", Test, false, true, M::KeyDown, 0x41, Pass},
        RuleCase{"test click", Test, false, true, M::LButtonDown, 0, Pass},
        RuleCase{"test deactivated", Test, false, true, M::ActivateApp, 0, Pass},
        RuleCase{"test sc close", Test, false, true, M::SysCommand, S::Close, Pass},
        RuleCase{"test suspend", Test, false, true, M::PowerBroadcast, kPowerSuspend, Close},
        RuleCase{"test cursor", Test, false, true, M::SetCursor, 0, Pass},
        // Preview: the rules reach TryClose, which declines there.
        RuleCase{"preview key", Preview, false, true, M::KeyDown, 0x41, Close},
        RuleCase{"preview deactivated", Preview, false, true, M::ActivateApp, 0, Close},
        RuleCase{"preview sc close", Preview, false, true, M::SysCommand, S::Close, Pass},
        RuleCase{"preview create", Preview, false, false, M::Create, 0, WindowAction::LoadPreviewLogo},
        RuleCase{"preview paint", Preview, false, false, M::Paint, 0, WindowAction::PaintPreview},
        RuleCase{"full create", Full, false, false, M::Create, 0, Pass},
        RuleCase{"full paint", Full, false, true, M::Paint, 0, Pass},
        // Before the main loop runs no end rule acts: a loader's box may be open.
        RuleCase{"loading key", Full, false, false, M::KeyDown, 0x41, Pass},
        RuleCase{"loading click", Full, false, false, M::LButtonDown, 0, Pass},
        RuleCase{"loading deactivated", Full, false, false, M::ActivateApp, 0, Pass},
        RuleCase{"loading sc close", Full, false, false, M::SysCommand, S::Close, Pass},
        RuleCase{"loading suspend", Test, false, false, M::PowerBroadcast, kPowerSuspend, Pass},
        // Any mode, loop or not.
        RuleCase{"close", Test, false, true, M::Close, 0, WindowAction::SetQuit},
        RuleCase{"destroy", Preview, false, false, M::Destroy, 0, WindowAction::SetQuit},
        RuleCase{"preview timer", Preview, false, false, M::Timer, kPreviewTimerId, WindowAction::EndPreviewPump},
        RuleCase{"preview timer high bits", Preview, false, false, M::Timer, 0x10000 | kPreviewTimerId,
                 WindowAction::EndPreviewPump},
        RuleCase{"fps timer", Full, false, true, M::Timer, kFpsTimerId, WindowAction::TakeFpsSample},
        RuleCase{"other timer", Full, false, true, M::Timer, 3, Pass},
        RuleCase{"user", Preview, false, false, M::User, 0, WindowAction::StartPreviewTimer}),
    [](const ::testing::TestParamInfo<RuleCase>& info) {
        std::string name = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in a test name, so "full sc
        // close" becomes "full_sc_close". The cast is needed because isalnum is undefined for
        // negative char values.
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// Sends count mouse moves; returns the number of the first that leads to TryClose, 0 if none.
int FirstClosingMove(WindowRuleState* state, int count)
{
    // Moves count from 1, which leaves 0 free to mean that none closed. The state keeps what each
    // call did to it, so a second call goes on where the first stopped.
    for (int move = 1; move <= count; ++move)
        if (DecideWindowAction(state, M::MouseMove, 0) == WindowAction::TryClose) return move;
    return 0;
}

TEST(MouseMoves, ThirtyAreToleratedAndTheThirtyFirstCloses)
{
    for (SaverMode mode : {ModeFullScreen, ModeTestWindow}) {
        // The state is built anew for each mode. The count ends at 0, and carried over it would
        // make the second mode close on its first move.
        WindowRuleState state{mode, true, false, true, kMouseMovesTolerated};
        EXPECT_EQ(FirstClosingMove(&state, 30), 0) << mode;
        EXPECT_EQ(state.mouseTolerance, 0);
        // The 1 is relative to this call: after the thirty moves above it is the thirty-first
        // overall, the first to find the count at 0.
        EXPECT_EQ(FirstClosingMove(&state, 1), 1) << mode;
    }
}

TEST(MouseMoves, IgnoredWhenTheSettingIsOffInThePreviewAndWhileLoading)
{
    // Each row breaks exactly one condition: the setting is off, the mode is preview, or the main
    // loop is not running.
    const WindowRuleState states[] = {
        {ModeFullScreen, false, false, true, kMouseMovesTolerated},
        {ModePreview, true, false, true, kMouseMovesTolerated},
        {ModeFullScreen, true, false, false, kMouseMovesTolerated},
    };
    // A copy, since the rows are const and DecideWindowAction takes a state it can change.
    for (WindowRuleState state : states) {
        EXPECT_EQ(FirstClosingMove(&state, 100), 0);
        // Ignored moves must not use up tolerance either. Otherwise moves made while loading would
        // let the saver close too early once the main loop runs.
        EXPECT_EQ(state.mouseTolerance, kMouseMovesTolerated);
    }
}

TEST(MouseMoves, AfterARefusedPasswordTheNextMoveAsksAgain)
{
    WindowRuleState state{ModeFullScreen, true, true, true, 0}; // TryClose set the count to 0
    // A count of 0 is not refilled, so a single move is enough, and the loaded password check does
    // not hold back a mouse move as it holds back the suspend notice.
    EXPECT_EQ(FirstClosingMove(&state, 1), 1);
}

} // namespace
