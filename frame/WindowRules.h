#pragma once
// What the saver window does with a message: the decision half of the window procedure,
// platform-free so the rules that end the saver are tested natively. The message and
// command numbers are those of the Win32 ABI; the Windows build checks them against
// the system's headers.

#include <cstdint>

#include "frame/SaverMode.h"

namespace WindowMessage {
constexpr uint32_t Create = 0x0001;
constexpr uint32_t Destroy = 0x0002;
constexpr uint32_t Paint = 0x000F;
constexpr uint32_t Close = 0x0010;
constexpr uint32_t ActivateApp = 0x001C;
constexpr uint32_t SetCursor = 0x0020;
constexpr uint32_t KeyDown = 0x0100;
constexpr uint32_t SysCommand = 0x0112;
constexpr uint32_t Timer = 0x0113;
constexpr uint32_t MouseMove = 0x0200;
constexpr uint32_t LButtonDown = 0x0201;
constexpr uint32_t RButtonDown = 0x0204;
constexpr uint32_t MButtonDown = 0x0207;
constexpr uint32_t PowerBroadcast = 0x0218;
constexpr uint32_t User = 0x0400;
} // namespace WindowMessage

namespace SystemCommand {
constexpr uint64_t NextWindow = 0xF040;
constexpr uint64_t PrevWindow = 0xF050;
constexpr uint64_t Close = 0xF060;
constexpr uint64_t ScreenSave = 0xF140;
} // namespace SystemCommand

constexpr uint64_t kPowerSuspend = 4; // PBT_APMSUSPEND

enum class WindowAction {
    PassOn,            // the default procedure answers
    LoadPreviewLogo,   // load bitmap 432, then the default procedure
    PaintPreview,      // draw the preview picture; result 0
    SetQuit,           // quit := 1; result 1 (WM_CLOSE does not destroy the window)
    KeepCursorHidden,  // result 1 without setting a cursor
    TryClose,          // SaverApp::TryClose; its result
    EndPreviewPump,    // previewPump := 0, kill timer 1, then the default procedure
    TakeFpsSample,     // fps := frameCount, frameCount := 0, then the default procedure
    StartPreviewTimer, // timer 1 of 500 ms, then the default procedure
};

struct WindowRuleState {
    SaverMode mode;
    bool exitOnMouseMove;      // settings.ExitOnMouseMove
    bool passwordCheckLoaded;  // verifyPassword is not NULL
    // The end rules act only once the main loop runs; before that, input goes to the
    // default procedure and mouse moves are not counted.
    bool mainLoopRunning;
    int mouseTolerance;        // lowered by every counted mouse move
};

// Decides what a message does; a counted mouse move lowers state->mouseTolerance.
WindowAction DecideWindowAction(WindowRuleState* state, uint32_t message, uint64_t wParam);
