// Dialog probe: a small Windows program the dialog integration test runs beside the saver to
// find a dialog by its title, print the state of its controls and press its buttons.
//   find TITLE MS [STOPFILE]  waits for a visible top-level window of that title; prints hwnd=N;
//                         the wait stops once STOPFILE exists (the bench writes it when the saver ended)
//   gone TITLE MS         waits until no window of that title is left
//   state HWND            one line for the dialog (title=...), then one line per control:
//                         id, class, enabled, visible, focus, screen rect, check / trackbar / list state, text
//   press HWND ID         posts BM_CLICK to the control, as a click on it does
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitNotFound = 1;
constexpr int kExitUsage = 3;
constexpr DWORD kPollMs = 50;

HWND FindVisible(const char* title)
{
    HWND window = FindWindowA(nullptr, title);
    return window != nullptr && IsWindowVisible(window) ? window : nullptr;
}

int WaitFor(const char* title, DWORD waitMs, bool gone, const char* stopFile = nullptr)
{
    const DWORD start = GetTickCount();
    for (;;) {
        // Seen before the look, so that a window shown just before its program ended still counts.
        const bool stopped = stopFile != nullptr && GetFileAttributesA(stopFile) != INVALID_FILE_ATTRIBUTES;
        HWND window = FindVisible(title);
        if (gone ? window == nullptr : window != nullptr) {
            if (!gone) printf("hwnd=%llu\n", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
            fflush(stdout);
            return kExitOk;
        }
        if (stopped) {
            printf("not found: %s exists, so the wait stopped\n", stopFile);
            fflush(stdout);
            return kExitNotFound;
        }
        if (GetTickCount() - start >= waitMs) return kExitNotFound;
        Sleep(kPollMs);
    }
}

HWND ParseWindow(const char* text)
{
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(strtoull(text, nullptr, 0)));
}

// The control with the keyboard focus in the dialog's thread, NULL when none.
HWND FocusedControl(HWND dialog)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

void PrintControl(HWND control, HWND focus)
{
    char className[64] = {};
    char text[256] = {};
    GetClassNameA(control, className, sizeof className);
    // WM_GETTEXT, not GetWindowText: for a window of another process that reads only its title,
    // and a drop-down list answers WM_GETTEXT with its chosen entry.
    SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    RECT rect{};
    GetWindowRect(control, &rect);
    printf("id=%d class=%s enabled=%d visible=%d focus=%d rect=%ld,%ld,%ld,%ld", GetDlgCtrlID(control),
           className, IsWindowEnabled(control) ? 1 : 0, IsWindowVisible(control) ? 1 : 0, control == focus ? 1 : 0,
           rect.left, rect.top, rect.right, rect.bottom);
    if (_stricmp(className, "Button") == 0) {
        printf(" check=%d", static_cast<int>(SendMessageA(control, BM_GETCHECK, 0, 0)));
    } else if (_stricmp(className, TRACKBAR_CLASSA) == 0) {
        printf(" pos=%d min=%d max=%d", static_cast<int>(SendMessageA(control, TBM_GETPOS, 0, 0)),
               static_cast<int>(SendMessageA(control, TBM_GETRANGEMIN, 0, 0)),
               static_cast<int>(SendMessageA(control, TBM_GETRANGEMAX, 0, 0)));
    } else if (_stricmp(className, "ComboBox") == 0) {
        printf(" count=%d sel=%d", static_cast<int>(SendMessageA(control, CB_GETCOUNT, 0, 0)),
               static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0)));
    } else if (_stricmp(className, "Static") == 0 &&
               (GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) {
        // A picture's window text is its resource reference, not a text: show whether it holds a bitmap.
        printf(" bitmap=%d", SendMessageA(control, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0 ? 1 : 0);
        text[0] = '\0';
    }
    printf(" text=%s\n", text);
}

BOOL CALLBACK PrintChild(HWND control, LPARAM focus)
{
    PrintControl(control, reinterpret_cast<HWND>(focus));
    return TRUE;
}

int State(HWND dialog)
{
    if (!IsWindow(dialog)) return kExitNotFound;
    char title[256] = {};
    GetWindowTextA(dialog, title, sizeof title);
    printf("title=%s\n", title);
    EnumChildWindows(dialog, PrintChild, reinterpret_cast<LPARAM>(FocusedControl(dialog)));
    fflush(stdout);
    return kExitOk;
}

int Press(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) return kExitNotFound;
    PostMessageA(control, BM_CLICK, 0, 0);
    return kExitOk;
}

} // namespace

int main(int argc, char** argv)
{
    if ((argc == 4 || argc == 5) && strcmp(argv[1], "find") == 0)
        return WaitFor(argv[2], strtoul(argv[3], nullptr, 10), false, argc == 5 ? argv[4] : nullptr);
    if (argc == 4 && strcmp(argv[1], "gone") == 0) return WaitFor(argv[2], strtoul(argv[3], nullptr, 10), true);
    if (argc == 3 && strcmp(argv[1], "state") == 0) return State(ParseWindow(argv[2]));
    if (argc == 4 && strcmp(argv[1], "press") == 0) return Press(ParseWindow(argv[2]), atoi(argv[3]));
    fprintf(stderr, "usage: dialog-probe find TITLE MS [STOPFILE] | gone TITLE MS | state HWND | press HWND ID\n");
    return kExitUsage;
}
