// The saver windows made inside the test process, where what they paint can be read back (Wine
// does not show a child window that another process paints): the preview child fills its
// parent, paints bitmap 432 at its corner on the class's black once the start-up pump has run,
// and goes with its parent; full-screen windows go one per monitor of the desktop, the first
// owning the others (a second monitor cannot be had on Xvfb, so the entries are set here).
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "frame/SaverApp.h"
#include "frame/StartupChecks.h"
#include "resources/ResourceIds.h"

namespace {

class TestSaver : public SaverApp {};
TestSaver g_saver;

constexpr char kParentClass[] = "SaverWindowsTestParent";
constexpr COLORREF kParentColour = RGB(255, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A pump that never returns would hang ctest: end the program with a failure instead. Disarmed
// when the test that armed it ends, so a long run of later tests is not cut off.
struct Watchdog {
    static std::atomic<bool> armed;
    Watchdog()
    {
        armed = true;
        std::thread([] {
            Sleep(20000);
            if (!armed) return;
            std::fputs("pump did not end within 20 s\n", stderr);
            std::_Exit(3);
        }).detach();
    }
    ~Watchdog() { armed = false; }
};
std::atomic<bool> Watchdog::armed{false};

HWND MakeParent(int width, int height)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = CreateSolidBrush(kParentColour);
    windowClass.lpszClassName = kParentClass;
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, kParentClass, "display settings", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 100, 100,
                           width, height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

RECT ScreenRect(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class SaverWindowsTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_saver.instance = GetModuleHandleA(nullptr);
        g_saver.quit = 0;
        g_saver.mainWindow = nullptr;
    }
    void TearDown() override
    {
        if (IsWindow(g_saver.mainWindow)) DestroyWindow(g_saver.mainWindow);
    }
};

TEST_F(SaverWindowsTest, PreviewShowsItsPictureInTheParentAndGoesWithIt)
{
    Watchdog watchdog;
    HWND parent = MakeParent(320, 240);
    ASSERT_NE(parent, nullptr);
    UpdateWindow(parent);  // the display settings have painted before they start the preview
    g_saver.mode = ModePreview;
    g_saver.parentWindow = parent;
    ASSERT_EQ(g_saver.CreateSaverWindow(), 0);
    HWND preview = g_saver.mainWindow;
    ASSERT_EQ(GetParent(preview), parent);
    // The class: redrawn whole on resizing, the program's icon 224, the arrow, black.
    EXPECT_EQ(GetClassLongPtrA(preview, GCL_STYLE), static_cast<ULONG_PTR>(CS_HREDRAW | CS_VREDRAW));
    EXPECT_NE(GetClassLongPtrA(preview, GCLP_HICON), 0u);
    EXPECT_EQ(GetClassLongPtrA(preview, GCLP_HCURSOR), reinterpret_cast<ULONG_PTR>(LoadCursorA(nullptr, IDC_ARROW)));
    EXPECT_EQ(GetClassLongPtrA(preview, GCLP_HBRBACKGROUND), reinterpret_cast<ULONG_PTR>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetWindowLongA(preview, GWL_STYLE) & (WS_CHILD | WS_VISIBLE | WS_POPUP), WS_CHILD | WS_VISIBLE);
    RECT parentClient = {};
    GetClientRect(parent, &parentClient);
    MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&parentClient), 2);
    EXPECT_TRUE(SameRect(ScreenRect(preview), parentClient));

    // The start-up pump: WM_USER starts timer 1, whose first tick ends it; the picture is
    // painted on the way.
    g_saver.previewPump = 1;
    PostMessageA(preview, WM_USER, 0, 0);
    PumpWindowMessages(preview, &g_saver.previewPump);
    EXPECT_EQ(g_saver.previewPump, 0);
    ASSERT_NE(g_saver.previewLogo, nullptr);

    HBITMAP expected = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_PREVIEW));
    ASSERT_NE(expected, nullptr);
    BITMAP size = {};
    GetObjectA(expected, sizeof size, &size);
    ASSERT_LT(size.bmWidth, 320);
    ASSERT_LT(size.bmHeight, 240);
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(source, expected);
    HDC shown = GetDC(preview);
    const POINT inside[] = {{0, 0}, {size.bmWidth / 2, size.bmHeight / 3}, {size.bmWidth - 1, size.bmHeight - 1},
                            {7, size.bmHeight - 9}};
    for (const POINT& p : inside)
        EXPECT_EQ(GetPixel(shown, p.x, p.y), GetPixel(source, p.x, p.y)) << p.x << "," << p.y;
    const POINT outside[] = {{size.bmWidth, 0}, {0, size.bmHeight}, {319, 239}};
    for (const POINT& p : outside)
        EXPECT_EQ(GetPixel(shown, p.x, p.y), kBlack) << p.x << "," << p.y;
    ReleaseDC(preview, shown);
    SelectObject(source, previous);
    DeleteDC(source);
    DeleteObject(expected);

    DestroyWindow(parent);
    EXPECT_FALSE(IsWindow(preview));
    EXPECT_EQ(g_saver.quit, 1);
}

TEST_F(SaverWindowsTest, PreviewWithoutAUsableParentMakesNoWindow)
{
    g_saver.mode = ModePreview;
    g_saver.parentWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(987654));
    EXPECT_EQ(g_saver.CreateSaverWindow(), E_FAIL);
    EXPECT_EQ(g_saver.mainWindow, nullptr);
}

TEST_F(SaverWindowsTest, TheDesktopIsListedAsOneMonitor)
{
    g_saver.ListMonitors();
    ASSERT_GE(g_saver.monitorCount, 1);
    ASSERT_LE(g_saver.monitorCount, kMaxMonitors);
    const MonitorEntry& first = g_saver.monitors[0];
    EXPECT_NE(first.monitor, nullptr);
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_TRUE(SameRect(first.desktopRect, screen));
    EXPECT_NE(first.adapterName[0], '\0');
}

TEST_F(SaverWindowsTest, FullScreenMakesOneTopmostWindowPerDesktopMonitorTheFirstOwningTheRest)
{
    HMONITOR const monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    ASSERT_NE(monitor, nullptr);
    g_saver.mode = ModeFullScreen;
    g_saver.monitorCount = 3;
    const RECT rects[] = {{0, 0, 400, 300}, {400, 0, 640, 200}, {0, 300, 200, 400}};
    for (int i = 0; i < 3; ++i) {
        g_saver.monitors[i] = MonitorEntry{};
        g_saver.monitors[i].desktopRect = rects[i];
        g_saver.monitors[i].monitor = monitor;
    }
    g_saver.monitors[1].monitor = nullptr;  // an adapter that is not part of the desktop

    ASSERT_EQ(g_saver.CreateSaverWindow(), 0);
    HWND first = g_saver.monitors[0].window;
    HWND second = g_saver.monitors[2].window;
    EXPECT_EQ(g_saver.mainWindow, first);
    EXPECT_EQ(g_saver.monitors[1].window, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetWindow(first, GW_OWNER), nullptr);
    EXPECT_EQ(GetWindow(second, GW_OWNER), first);
    for (int i : {0, 2}) {
        HWND window = g_saver.monitors[i].window;
        EXPECT_TRUE(SameRect(ScreenRect(window), rects[i])) << i;
        EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & (WS_POPUP | WS_VISIBLE | WS_CAPTION), WS_POPUP | WS_VISIBLE);
        EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) << i;
    }

    DestroyWindow(first);  // the owned window goes with it
    EXPECT_FALSE(IsWindow(second));
}

} // namespace
