// parent: a top-level window for the preview mode. It prints its handle for "/p <hwnd>" and
// destroys itself once the stop file exists (Wine hands a console program no usable stdin when it
// runs in the background, so a file is the signal).

#include "HelperCommands.h"

namespace {

const char kParentClass[] = "Vastrel Bench Parent";
constexpr UINT_PTR kStopTimer = 1;
constexpr UINT kStopPollMs = 20;
const char* g_StopFile = nullptr;
// Magenta: a colour neither the preview picture nor the saver's black background uses, so a
// screenshot shows which part of the parent the preview child covers.
const COLORREF kParentColour = RGB(255, 0, 255);

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        if (wParam == kStopTimer && GetFileAttributesA(g_StopFile) != INVALID_FILE_ATTRIBUTES) DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

int CommandParent(int argc, char** argv)
{
    unsigned long long width = 0, height = 0;
    if (argc != 3 || !ParseNumber(argv[0], &width) || !ParseNumber(argv[1], &height)) return ExitUsage;
    g_StopFile = argv[2];

    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ParentProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = CreateSolidBrush(kParentColour);
    windowClass.lpszClassName = kParentClass;
    RegisterClassA(&windowClass);

    HWND window = CreateWindowExA(0, kParentClass, kParentClass, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                  static_cast<int>(width), static_cast<int>(height), nullptr, nullptr, instance,
                                  nullptr);
    if (window == nullptr) {
        PrintLine("cannot create the parent window");
        return ExitFailed;
    }
    UpdateWindow(window);
    PrintLine("hwnd=%llu", static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(window)));

    SetTimer(window, kStopTimer, kStopPollMs, nullptr);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    PrintLine("destroyed");
    return ExitOk;
}
