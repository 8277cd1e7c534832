// The display list and the saver windows of the preview, full-screen and test modes.
#include "frame/SaverApp.h"

#include <cstdio>
#include <cstring>

#include "frame/MultiMonitor.h"
#include "resources/ResourceIds.h"

namespace {

constexpr DWORD kPreviewStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD kFullScreenStyle = WS_POPUP | WS_VISIBLE;
constexpr DWORD kTestWindowStyle = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr RECT kTestWindowClient = {50, 50, 650, 450}; // 600x400 client area at (50, 50)

// Both names stop at 127 characters; the source need not end within its 128 bytes.
void CopyName(char (&target)[128], const char (&source)[128])
{
    std::snprintf(target, sizeof target, "%.*s", 127, source);
}

// The adapter's rectangle on the desktop: (0, 0) for the primary, else its mode's position.
RECT DesktopRectOf(const DISPLAY_DEVICEA& adapter)
{
    DEVMODEA displayMode;
    std::memset(&displayMode, 0, sizeof displayMode);
    displayMode.dmSize = sizeof displayMode;
    displayMode.dmDriverExtra = 0;
    RECT rect = {0, 0, 0, 0};
    // On failure the caller gets the empty rectangle.
    if (!EnumDisplaySettingsA(adapter.DeviceName, ENUM_CURRENT_SETTINGS, &displayMode)) return rect;
    if (!(adapter.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE)) {
        rect.left = displayMode.dmPosition.x;
        rect.top = displayMode.dmPosition.y;
    }
    // A secondary adapter at (1920, 0) with a 1280x1024 mode gives the rectangle (1920, 0, 3200,
    // 1024).
    rect.right = rect.left + static_cast<LONG>(displayMode.dmPelsWidth);
    rect.bottom = rect.top + static_cast<LONG>(displayMode.dmPelsHeight);
    return rect;
}

// Turns the rectangle's edges into the position and size that CreateWindowExA takes. The last
// handle is the parent for a WS_CHILD style and the owner for a popup.
HWND MakeWindow(HINSTANCE instance, DWORD exStyle, DWORD style, const RECT& rect, HWND parentOrOwner)
{
    return CreateWindowExA(exStyle, kSaverWindowClass, kSaverWindowClass, style, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, parentOrOwner, nullptr,
                           instance, nullptr);
}

} // namespace

// Fills monitors from the front with the display adapters, up to kMaxMonitors. Entries without a
// desktop area stay in the list, but with a NULL monitor. Must run before CreateSaverWindow, which
// takes its full-screen rectangles from here.
void SaverApp::ListMonitors()
{
    monitorCount = 0;
    DISPLAY_DEVICEA adapter;
    for (DWORD index = 0; monitorCount < kMaxMonitors; ++index) {
        std::memset(&adapter, 0, sizeof adapter);
        adapter.cb = sizeof adapter;
        if (!EnumDisplayDevicesCompat(nullptr, index, &adapter, 0)) break;
        // A mirroring driver uses up an index but no entry: with one at index 1 between two real
        // adapters, these become entries 0 and 1.
        if (adapter.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER) continue;

        DISPLAY_DEVICEA firstMonitor;
        std::memset(&firstMonitor, 0, sizeof firstMonitor);
        firstMonitor.cb = sizeof firstMonitor;
        const BOOL hasMonitor = EnumDisplayDevicesCompat(adapter.DeviceName, 0, &firstMonitor, 0);

        MonitorEntry& entry = monitors[monitorCount];
        // Clearing leaves monitor and window NULL for an adapter that is not attached to the
        // desktop, and monitorName empty when no monitor was found.
        std::memset(&entry, 0, sizeof entry);
        CopyName(entry.adapterName, adapter.DeviceString);
        if (hasMonitor) CopyName(entry.monitorName, firstMonitor.DeviceString);
        if (adapter.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) {
            entry.desktopRect = DesktopRectOf(adapter);
            // Gives NULL when the rectangle touches no monitor, and CreateSaverWindow then makes
            // no window for this entry.
            entry.monitor = MonitorFromRectCompat(&entry.desktopRect, MONITOR_DEFAULTTONULL);
        }
        ++monitorCount;
    }
}

// Registers the window class and makes the windows for the mode; mainWindow ends as the only one,
// or as the first of the full-screen set. WM_CREATE reaches WindowProc inside these calls, before
// mainWindow is assigned.
HRESULT SaverApp::CreateSaverWindow()
{
    WNDCLASSA windowClass;
    std::memset(&windowClass, 0, sizeof windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = StaticWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_SAVER));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kSaverWindowClass;
    RegisterClassA(&windowClass);

    mainWindow = nullptr;
    if (mode == ModePreview) {
        RECT rect = {0, 0, 0, 0};
        // A client rectangle starts at (0, 0), so the child is placed at the parent's top left
        // corner and takes its size.
        GetClientRect(parentWindow, &rect);
        AdjustWindowRect(&rect, kPreviewStyle, FALSE);
        mainWindow = MakeWindow(instance, 0, kPreviewStyle, rect, parentWindow);
    } else if (mode == ModeTestWindow) {
        RECT rect = kTestWindowClient;
        // Grows the rectangle outward by caption and borders, so the client area itself keeps its
        // 600x400 at (50, 50).
        AdjustWindowRect(&rect, kTestWindowStyle, FALSE);
        mainWindow = MakeWindow(instance, 0, kTestWindowStyle, rect, nullptr);
    } else if (mode == ModeFullScreen) {
        for (int i = 0; i < monitorCount; ++i) {
            MonitorEntry& entry = monitors[i];
            if (entry.monitor == nullptr) continue;
            // The first window owns the others, so they go when it is destroyed.
            entry.window = MakeWindow(instance, WS_EX_TOPMOST, kFullScreenStyle, entry.desktopRect, mainWindow);
            if (entry.window == nullptr) return E_FAIL;
            if (mainWindow == nullptr) mainWindow = entry.window;
        }
    }
    // Reached with NULL when the preview or test window failed, or when no entry had a monitor.
    if (mainWindow == nullptr) return E_FAIL;
    // Hides the cursor for now; in full screen the KeepCursorHidden answer to WM_SETCURSOR keeps
    // it hidden.
    SetCursor(nullptr);
    return 0;
}
