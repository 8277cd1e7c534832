#pragma once
// Two start-up steps that talk to the window system, kept apart so they are tested
// under Wine without an application object.

#include <windows.h>

#include <string>

// Another instance runs when a saver window exists, or a window titled like the
// configuration dialog. FindWindowA sees top-level windows only, so a preview child of
// another instance does not count. An empty title is not looked for: it would match
// every untitled window and block every start.
bool AnotherInstanceRuns(const std::string& configTitle);

// Dispatches the window's messages until *pumping is cleared by its procedure. Ends too
// when WM_QUIT comes (posted again for the main loop) or when GetMessageA fails, as it
// does once the window's parent destroyed it; a NULL window is not pumped at all.
void PumpWindowMessages(HWND window, int* pumping);
