/*
 * Looks for another instance by window class, then by title, and pumps one window's messages while
 * a flag stays set.
 */
#include "frame/StartupChecks.h"

#include "frame/SaverMode.h"

bool AnotherInstanceRuns(const std::string& configTitle)
{
    if (FindWindowA(kSaverWindowClass, nullptr) != nullptr) return true;
    return !configTitle.empty() && FindWindowA(nullptr, configTitle.c_str()) != nullptr;
}

void PumpWindowMessages(HWND window, int* pumping)
{
    if (window == nullptr) return;
    while (*pumping) {
        MSG message;
        // The window filter does not hold back WM_QUIT, so 0 can arrive here.
        const BOOL got = GetMessageA(&message, window, 0, 0);
        if (got == -1) return;
        if (got == 0) {
            PostQuitMessage(0);
            return;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
