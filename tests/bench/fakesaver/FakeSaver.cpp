// A stand-in for the saver that the bench checks itself against: a window of the saver's class
// (full screen with /s, a child of the given parent with /p N), painted green, that prints every
// message the helper sends it and ends only on WM_CLOSE or when its window is destroyed.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kSaverClass[] = "Vastrel 3D Screensaver";

void PrintLine(const char* name, WPARAM wParam)
{
    printf("%s %llu\n", name, static_cast<unsigned long long>(wParam));
    fflush(stdout);
}

LRESULT CALLBACK FakeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN: PrintLine("WM_KEYDOWN", wParam); return 0;
    case WM_LBUTTONDOWN: PrintLine("WM_LBUTTONDOWN", wParam); return 0;
    case WM_RBUTTONDOWN: PrintLine("WM_RBUTTONDOWN", wParam); return 0;
    case WM_MBUTTONDOWN: PrintLine("WM_MBUTTONDOWN", wParam); return 0;
    case WM_MOUSEMOVE: PrintLine("WM_MOUSEMOVE", wParam); return 0;
    case WM_SYSCOMMAND: PrintLine("WM_SYSCOMMAND", wParam); return 0;
    case WM_ACTIVATEAPP: PrintLine("WM_ACTIVATEAPP", wParam); return 0;
    case WM_POWERBROADCAST: PrintLine("WM_POWERBROADCAST", wParam); return TRUE;
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

// The first run of digits after "/p" (or -p), as the saver reads it; 0 when none.
unsigned long long ParentFromCommandLine(const char* commandLine)
{
    const char* p = strstr(commandLine, "/p");
    if (p == nullptr) p = strstr(commandLine, "-p");
    if (p == nullptr) return 0;
    while (*p != '\0' && (*p < '0' || *p > '9')) ++p;
    return strtoull(p, nullptr, 10);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    if (FindWindowA(kSaverClass, nullptr) != nullptr) {
        PrintLine("already running", 0);
        return 1;
    }
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = FakeProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = CreateSolidBrush(RGB(0, 255, 0));
    windowClass.lpszClassName = kSaverClass;
    RegisterClassA(&windowClass);

    HWND parent = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(ParentFromCommandLine(commandLine)));
    HWND window = nullptr;
    if (parent != nullptr) {
        RECT client = {};
        GetClientRect(parent, &client);
        window = CreateWindowExA(0, kSaverClass, kSaverClass, WS_CHILD | WS_VISIBLE, 0, 0, client.right / 2,
                                 client.bottom / 2, parent, nullptr, instance, nullptr);
    } else {
        window = CreateWindowExA(WS_EX_TOPMOST, kSaverClass, kSaverClass, WS_POPUP | WS_VISIBLE, 0, 0,
                                 GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                 instance, nullptr);
    }
    if (window == nullptr) return 2;
    PrintLine("window", 0);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    PrintLine("ended", 0);
    return 0;
}
