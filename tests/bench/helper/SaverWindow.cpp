// find and post: the saver's window by class, and the messages a test sends it.
#include <cstring>

#include "HelperCommands.h"

namespace {

const char kSaverClass[] = "Vastrel 3D Screensaver";
constexpr DWORD kPollMs = 20;
// Applies to each sent message separately. CommandPost stops at the first failure, so a window
// that hangs costs one such wait, not one per remaining message.
constexpr UINT kSendTimeoutMs = 5000;

// Leaves *window untouched when the text is not a number. The value 0 parses to a null handle,
// which the callers treat the same as no handle given.
bool ParseHandle(const char* text, HWND* window)
{
    unsigned long long value = 0;
    if (!ParseNumber(text, &value)) return false;
    *window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(value));
    return true;
}

// A top-level saver window, or the saver child of parent when one is given.
HWND FindSaver(HWND parent)
{
    // Looks only at direct children of parent. The top-level search below never returns a child
    // window, so a preview saver is found only through its parent.
    if (parent != nullptr) return FindWindowExA(parent, nullptr, kSaverClass, nullptr);
    return FindWindowA(kSaverClass, nullptr);
}

// A window exists before CreateWindowEx has shown it: "found" waits for it to be visible, so
// its style and place are the final ones.
HWND FindVisibleSaver(HWND parent)
{
    HWND window = FindSaver(parent);
    // IsWindowVisible also requires the ancestors to be visible, so a saver child inside a hidden
    // parent counts as not found.
    return window != nullptr && IsWindowVisible(window) ? window : nullptr;
}

void PrintWindow(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    // The client area in screen coordinates.
    RECT client = {};
    GetClientRect(window, &client);
    // A RECT is laid out as two POINTs, hence the count of 2. The null target window means the
    // screen, which makes client comparable with rect.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    PrintLine("hwnd=%llu rect=%ld,%ld,%ld,%ld client=%ld,%ld,%ld,%ld style=0x%08lx exstyle=0x%08lx visible=%d",
              static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(window)), rect.left, rect.top,
              rect.right, rect.bottom, client.left, client.top, client.right, client.bottom,
              static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)),
              static_cast<unsigned long>(GetWindowLongA(window, GWL_EXSTYLE)), IsWindowVisible(window) ? 1 : 0);
}

struct NamedValue {
    const char* name;
    WPARAM value;
};

const NamedValue kSysCommands[] = {
    {"screensave", SC_SCREENSAVE}, {"close", SC_CLOSE}, {"nextwindow", SC_NEXTWINDOW},
    {"prevwindow", SC_PREVWINDOW},
};

// Names are tried first, then any number, so a command without an entry in the table can still be
// given by value.
bool ParseSysCommand(const char* text, WPARAM* value)
{
    for (const NamedValue& entry : kSysCommands) {
        if (strcmp(text, entry.name) == 0) {
            *value = entry.value;
            return true;
        }
    }
    unsigned long long number = 0;
    if (!ParseNumber(text, &number)) return false;
    *value = static_cast<WPARAM>(number);
    return true;
}

struct Message {
    UINT id;
    WPARAM wParam;
    LPARAM lParam;
};

// Upper limit for mousemove. It also sizes g_Messages, so the two have to change together.
constexpr int kMaxMessages = 10000;

// Turns "NAME ARG..." into the list of messages to deliver; false on a usage error.
bool BuildMessages(int argc, char** argv, Message* out, int* count)
{
    *count = 0;
    if (argc < 1) return false;
    const char* name = argv[0];
    unsigned long long number = 0;
    // Does no bounds check: out must have room for whatever a branch adds, at most kMaxMessages
    // entries for mousemove and two for the others.
    auto add = [&](UINT id, WPARAM wParam, LPARAM lParam) { out[(*count)++] = Message{id, wParam, lParam}; };

    // Each branch checks the argument count, and a bad number makes its condition false, so "key
    // abc" or a surplus argument falls through to the last else and is a usage error.
    if (strcmp(name, "syscommand") == 0 && argc == 2) {
        WPARAM command = 0;
        if (!ParseSysCommand(argv[1], &command)) return false;
        add(WM_SYSCOMMAND, command, 0);
    } else if (strcmp(name, "activateapp") == 0 && argc == 2 && ParseNumber(argv[1], &number)) {
        add(WM_ACTIVATEAPP, static_cast<WPARAM>(number), 0);
    } else if (strcmp(name, "suspend") == 0 && argc == 1) {
        add(WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    } else if (strcmp(name, "mousemove") == 0 && argc == 2 && ParseNumber(argv[1], &number) &&
               number <= kMaxMessages) {
        // Neighbouring moves never share a position: i = 0 gives (10,10), 1 gives (11,11), 50
        // gives (60,10), 99 gives (109,59), and 100 starts again at (10,10). A count of 0 adds
        // nothing and still succeeds.
        for (unsigned long long i = 0; i < number; ++i) add(WM_MOUSEMOVE, 0, MAKELPARAM(10 + i % 100, 10 + i % 50));
    } else if (strcmp(name, "key") == 0 && argc == 2 && ParseNumber(argv[1], &number)) {
        add(WM_KEYDOWN, static_cast<WPARAM>(number), 1);
        // Repeat count 1 with bits 30 and 31 set, the form WM_KEYUP has: the key was down and is
        // now released.
        add(WM_KEYUP, static_cast<WPARAM>(number), static_cast<LPARAM>(0xC0000001u));
    } else if (strcmp(name, "click") == 0 && argc == 2) {
        const LPARAM at = MAKELPARAM(20, 20);
        if (strcmp(argv[1], "left") == 0) {
            add(WM_LBUTTONDOWN, MK_LBUTTON, at);
            add(WM_LBUTTONUP, 0, at);
        } else if (strcmp(argv[1], "right") == 0) {
            add(WM_RBUTTONDOWN, MK_RBUTTON, at);
            add(WM_RBUTTONUP, 0, at);
        } else if (strcmp(argv[1], "middle") == 0) {
            add(WM_MBUTTONDOWN, MK_MBUTTON, at);
            add(WM_MBUTTONUP, 0, at);
        } else {
            return false;
        }
    } else if (strcmp(name, "close") == 0 && argc == 1) {
        add(WM_CLOSE, 0, 0);
    } else if (strcmp(name, "raw") == 0 && argc == 4) {
        unsigned long long id = 0, wParam = 0, lParam = 0;
        if (!ParseNumber(argv[1], &id) || !ParseNumber(argv[2], &wParam) || !ParseNumber(argv[3], &lParam)) return false;
        add(static_cast<UINT>(id), static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
    } else {
        return false;
    }
    return true;
}

Message g_Messages[kMaxMessages + 2];

} // namespace

int CommandFind(int argc, char** argv)
{
    DWORD waitMs = 0;
    HWND parent = nullptr;
    bool untilGone = false;
    const char* stopFile = nullptr;
    for (int i = 0; i < argc; ++i) {
        unsigned long long number = 0;
        // The value is parsed inside the condition, so a missing or malformed one reaches the
        // final else and returns ExitUsage.
        if (strcmp(argv[i], "--wait") == 0 && i + 1 < argc && ParseNumber(argv[i + 1], &number)) {
            waitMs = static_cast<DWORD>(number);
            ++i;
        } else if (strcmp(argv[i], "--child-of") == 0 && i + 1 < argc && ParseHandle(argv[i + 1], &parent)) {
            ++i;
        } else if (strcmp(argv[i], "--stop-file") == 0 && i + 1 < argc) {
            stopFile = argv[++i];
        } else if (strcmp(argv[i], "--gone") == 0) {
            untilGone = true;
        } else {
            return ExitUsage;
        }
    }
    const DWORD start = GetTickCount();
    bool stopped = false;
    for (;;) {
        // Seen before the look, so that a window shown just before its program ended still counts.
        stopped = stopFile != nullptr && GetFileAttributesA(stopFile) != INVALID_FILE_ATTRIBUTES;
        // With --gone a hidden window still counts as present, so success means that no window of
        // the class is left, not just that none is shown.
        HWND window = untilGone ? FindSaver(parent) : FindVisibleSaver(parent);
        if (!untilGone && window != nullptr) {
            PrintWindow(window);
            return ExitOk;
        }
        if (untilGone && window == nullptr) return ExitOk;
        // Tested after the look, so the default wait of 0 still looks once. The unsigned
        // subtraction gives the right elapsed time even when the tick count wraps past zero.
        if (stopped || GetTickCount() - start >= waitMs) break;
        Sleep(kPollMs);
    }
    const char* outcome = untilGone ? "still there" : "not found";
    if (stopped) PrintLine("%s: %s exists, so the wait stopped", outcome, stopFile);
    else PrintLine("%s", outcome);
    return ExitNotFound;
}

int CommandPost(int argc, char** argv)
{
    bool send = false;
    HWND window = nullptr;
    int first = 0;
    // Options must come before the message name. In "key 27 --send" the loop stops at once, and
    // BuildMessages rejects the extra argument.
    while (first < argc && strncmp(argv[first], "--", 2) == 0) {
        if (strcmp(argv[first], "--send") == 0) {
            send = true;
            first += 1;
        } else if (strcmp(argv[first], "--hwnd") == 0 && first + 1 < argc && ParseHandle(argv[first + 1], &window)) {
            first += 2;
        } else {
            return ExitUsage;
        }
    }
    int count = 0;
    if (!BuildMessages(argc - first, argv + first, g_Messages, &count)) return ExitUsage;
    // Without --hwnd the target is the top-level saver, visible or not; a preview child has to be
    // named by its handle.
    if (window == nullptr) window = FindSaver(nullptr);
    if (window == nullptr) {
        PrintLine("not found");
        return ExitNotFound;
    }
    int delivered = 0;
    for (int i = 0; i < count; ++i) {
        const Message& message = g_Messages[i];
        DWORD_PTR result = 0;
        // Sending waits until the window procedure has handled the message, and its return value
        // is ignored. Posting succeeds as soon as the message is queued, so "posted" does not mean
        // it was processed.
        const bool ok = send ? SendMessageTimeoutA(window, message.id, message.wParam, message.lParam, SMTO_NORMAL,
                                                   kSendTimeoutMs, &result) != 0
                             : PostMessageA(window, message.id, message.wParam, message.lParam) != 0;
        // Later messages are dropped after a failure. If the fourth of ten fails, the line reads
        // "3 of 10" and the exit code is ExitFailed.
        if (!ok) break;
        ++delivered;
    }
    PrintLine("%s=%d of %d", send ? "sent" : "posted", delivered, count);
    return delivered == count ? ExitOk : ExitFailed;
}
