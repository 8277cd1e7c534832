/*
 * Runs the saver's command line parser over a table of whole command lines, program path included,
 * and compares the chosen mode and parent window. Each row becomes a test of its own through the
 * parameterised fixture. Null text has a separate test, because the table's printer needs a real
 * string.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "frame/CommandLine.h"

namespace {

struct CommandLineCase {
    const char* text;
    SaverMode mode;
    // Zero stands for no parent: either no number was given or the mode takes none, as with "/T
    // 99".
    uint64_t parent;
};

// googletest finds this overload by argument-dependent lookup and names a failing case by its
// command line instead of dumping the struct's bytes.
void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.text; }

class CommandLineTable : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTable, GivesModeAndParent)
{
    const CommandLineCase& c = GetParam();
    const CommandLineChoice choice = ParseSaverCommandLine(c.text);
    EXPECT_EQ(choice.mode, c.mode) << c.text;
    EXPECT_EQ(choice.parentWindow, c.parent) << c.text;
}

// The rows fix these rules: no switch means configuration, an unknown or missing letter means full
// screen, and upper and lower case are equal. The parent is the first run of digits after the
// letter, whatever stands between, so "/p x 12 34" gives 12. The first switch found decides: in
// "Files\vas-trel.scr /s" that is "-t", hence the test window.
INSTANTIATE_TEST_SUITE_P(
    Switches, CommandLineTable,
    ::testing::Values(
        CommandLineCase{"saver.scr", ModeConfig, 0},
        CommandLineCase{"saver.scr ", ModeConfig, 0},
        CommandLineCase{"", ModeConfig, 0},
        CommandLineCase{"saver.scr /c:1234", ModeConfig, 1234},
        CommandLineCase{"saver.scr /c", ModeConfig, 0},
        CommandLineCase{"saver.scr /p 1234", ModePreview, 1234},
        CommandLineCase{"saver.scr /p:1234", ModePreview, 1234},
        CommandLineCase{"saver.scr /P1234", ModePreview, 1234},
        CommandLineCase{"saver.scr /p", ModePreview, 0},
        CommandLineCase{"saver.scr /p x 12 34", ModePreview, 12},
        CommandLineCase{"saver.scr /S", ModeFullScreen, 0},
        CommandLineCase{"saver.scr /s", ModeFullScreen, 0},
        CommandLineCase{"saver.scr -s", ModeFullScreen, 0},
        CommandLineCase{"saver.scr /x", ModeFullScreen, 0},
        CommandLineCase{"saver.scr /", ModeFullScreen, 0},
        CommandLineCase{"saver.scr -", ModeFullScreen, 0},
        CommandLineCase{"saver.scr /t", ModeTestWindow, 0},
        CommandLineCase{"saver.scr /T 99", ModeTestWindow, 0},
        CommandLineCase{"saver.scr /a 5678", ModeChangePassword, 5678},
        CommandLineCase{"saver.scr /A:5678", ModeChangePassword, 5678},
        CommandLineCase{"saver.scr /a", ModeChangePassword, 0},
        // A quoted path is skipped whole, with its blanks, '/' and '-'.
        CommandLineCase{"\"C:\\My Savers\\vas-trel 3D/x.scr\" /p 1234", ModePreview, 1234},
        CommandLineCase{"\"C:\\My Savers\\vas-trel 3D.scr\"", ModeConfig, 0},
        CommandLineCase{"\"C:\\unterminated -s", ModeConfig, 0},
        // Unquoted: everything after the first blank is scanned, so the '-' of the path counts.
        CommandLineCase{"C:\\Program Files\\vas-trel.scr /s", ModeTestWindow, 0},
        CommandLineCase{"C:\\Savers\\vas-trel.scr /s", ModeFullScreen, 0},
        // Window handles are 64-bit; a longer number clamps instead of overflowing.
        CommandLineCase{"saver.scr /p 4294967296", ModePreview, 4294967296ull},
        CommandLineCase{"saver.scr /p 18446744073709551615", ModePreview, UINT64_MAX},
        CommandLineCase{"saver.scr /p 18446744073709551616", ModePreview, UINT64_MAX},
        CommandLineCase{"saver.scr /p 123456789012345678901234567890", ModePreview, UINT64_MAX}));

TEST(CommandLine, NullTextIsConfiguration)
{
    // A null pointer must give the same result as the empty string in the table: configuration
    // without a parent.
    const CommandLineChoice choice = ParseSaverCommandLine(nullptr);
    EXPECT_EQ(choice.mode, ModeConfig);
    EXPECT_EQ(choice.parentWindow, 0u);
}

} // namespace
