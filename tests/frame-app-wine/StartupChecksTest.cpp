/*
 * Checks two start-up helpers against real windows made in the test process: the search for
 * another running instance, and the message pump that runs until a flag is cleared or its window
 * is gone. The instance tests differ in class, title and parent, the three things that decide
 * whether a window counts. They look at the whole desktop, so each destroys its windows before the
 * next test searches. In the pump tests a window procedure clears the flag through a pointer kept
 * in the window's user data.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "frame/SaverMode.h"
#include "frame/StartupChecks.h"

namespace {

constexpr char kOtherClass[] = "StartupChecksTestWindow";

LRESULT CALLBACK ClearFlagOnTimer(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER) {
        // Timers repeat until killed. The user data must already hold the flag's address when the
        // first tick arrives, since it is written through unchecked.
        KillTimer(hwnd, wParam);
        *reinterpret_cast<int*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)) = 0;
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void RegisterClassOnce(const char* name)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ClearFlagOnTimer;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = name;
    // Registering a name again fails and leaves the first class in place, so the result is ignored
    // and callers need not keep track.
    RegisterClassA(&windowClass);
}

HWND MakeWindow(const char* className, const char* title, HWND parent = nullptr)
{
    RegisterClassOnce(className);
    // FindWindow sees top-level windows only, so the choice between child and popup decides
    // whether a search can find the window.
    const DWORD style = parent != nullptr ? WS_CHILD : WS_POPUP;
    return CreateWindowExA(0, className, title, style, 0, 0, 50, 50, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// A pump that never returns would hang ctest: end the program with a failure instead.
struct Watchdog {
    // The thread is detached so that the test can return without waiting for it. _Exit ends the
    // process at once, even while the main thread is stuck in the pump.
    Watchdog()
    {
        std::thread([] {
            Sleep(20000);
            std::fputs("pump did not end within 20 s\n", stderr);
            std::_Exit(3);
        }).detach();
    }
};

TEST(SingleInstance, NoOtherWindowMeansNoOtherInstance)
{
    EXPECT_FALSE(AnotherInstanceRuns("Vastrel Configuration"));
}

TEST(SingleInstance, AnEmptyTitleIsNotLookedFor)
{
    HWND untitled = MakeWindow(kOtherClass, "");
    ASSERT_NE(untitled, nullptr);
    EXPECT_NE(FindWindowA(nullptr, ""), nullptr); // what the unguarded test would find
    EXPECT_FALSE(AnotherInstanceRuns(""));
    DestroyWindow(untitled);
}

TEST(SingleInstance, TheConfigurationTitleCounts)
{
    HWND dialog = MakeWindow(kOtherClass, "Vastrel Configuration");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(AnotherInstanceRuns("Vastrel Configuration"));
    DestroyWindow(dialog);
}

TEST(SingleInstance, ASaverWindowCountsButAPreviewChildDoesNot)
{
    HWND parent = MakeWindow(kOtherClass, "display settings");
    HWND preview = MakeWindow(kSaverWindowClass, kSaverWindowClass, parent);
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(AnotherInstanceRuns("Vastrel Configuration"));
    DestroyWindow(parent);

    // The title is not the configuration's, so only the window class can make this one count.
    HWND saver = MakeWindow(kSaverWindowClass, "any title");
    ASSERT_NE(saver, nullptr);
    EXPECT_TRUE(AnotherInstanceRuns("Vastrel Configuration"));
    DestroyWindow(saver);
}

TEST(PreviewPump, EndsWhenTheWindowClearsTheFlag)
{
    Watchdog watchdog;
    int pumping = 1;
    HWND window = MakeWindow(kOtherClass, "preview");
    ASSERT_NE(window, nullptr);
    // The flag's address goes in before the timer starts, because ClearFlagOnTimer writes through
    // it on the first tick.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&pumping));
    SetTimer(window, 1, 50, nullptr);
    PumpWindowMessages(window, &pumping);
    EXPECT_EQ(pumping, 0);
    DestroyWindow(window);
}

TEST(PreviewPump, EndsWhenTheWindowIsGone)
{
    Watchdog watchdog;
    int pumping = 1;
    HWND window = MakeWindow(kOtherClass, "preview");
    ASSERT_NE(window, nullptr);
    DestroyWindow(window); // the parent destroyed it before its timer fired
    // The handle is stale and nothing clears the flag, so the pump has to notice for itself that
    // the window is gone. The flag still being 1 shows that this is how it ended.
    PumpWindowMessages(window, &pumping);
    EXPECT_EQ(pumping, 1);
}

TEST(PreviewPump, DoesNothingWithoutAWindow)
{
    int pumping = 1;
    PumpWindowMessages(nullptr, &pumping);
    EXPECT_EQ(pumping, 1);
}

} // namespace
