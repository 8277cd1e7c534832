/*
 * Maps one window message and the saver's state to the action that the window procedure carries
 * out. Creation, painting, closing, cursor, timer and user messages are decided at once, whether
 * or not the main loop runs. The rest go through the end rules, which answer TryClose only while
 * it runs. No window is touched here; the one side effect is the lowered mouse count in the
 * caller's state.
 */
#include "frame/WindowRules.h"

namespace {

bool IsEndingSystemCommand(uint64_t command)
{
    // Compared whole: a command with extra low bits is not one of these.
    return command == SystemCommand::Close || command == SystemCommand::NextWindow ||
           command == SystemCommand::PrevWindow || command == SystemCommand::ScreenSave;
}

// The rules that lead to TryClose; PassOn when the message is not one of them here.
WindowAction DecideEndRule(WindowRuleState* state, uint32_t message, uint64_t wParam)
{
    if (!state->mainLoopRunning) return WindowAction::PassOn;
    const SaverMode mode = state->mode;
    switch (message) {
    case WindowMessage::ActivateApp:
        // A wParam of 0 means that another application is being activated.
        return wParam == 0 && mode != ModeTestWindow ? WindowAction::TryClose : WindowAction::PassOn;
    case WindowMessage::KeyDown:
    case WindowMessage::LButtonDown:
    case WindowMessage::RButtonDown:
    case WindowMessage::MButtonDown:
        return mode != ModeTestWindow ? WindowAction::TryClose : WindowAction::PassOn;
    case WindowMessage::MouseMove:
        if (mode == ModePreview || !state->exitOnMouseMove) return WindowAction::PassOn;
        state->mouseTolerance -= 1;
        // From 30, the first 30 moves lower the count to 0 and pass on; the 31st makes it -1 and
        // asks to close.
        return state->mouseTolerance < 0 ? WindowAction::TryClose : WindowAction::PassOn;
    case WindowMessage::SysCommand:
        return mode == ModeFullScreen && IsEndingSystemCommand(wParam) ? WindowAction::TryClose
                                                                      : WindowAction::PassOn;
    case WindowMessage::PowerBroadcast:
        // With a password check loaded, a suspend does not lead to TryClose and so brings up no
        // password dialog.
        return wParam == kPowerSuspend && !state->passwordCheckLoaded ? WindowAction::TryClose
                                                                      : WindowAction::PassOn;
    default:
        return WindowAction::PassOn;
    }
}

} // namespace

WindowAction DecideWindowAction(WindowRuleState* state, uint32_t message, uint64_t wParam)
{
    switch (message) {
    case WindowMessage::Create:
        return state->mode == ModePreview ? WindowAction::LoadPreviewLogo : WindowAction::PassOn;
    case WindowMessage::Paint:
        return state->mode == ModePreview ? WindowAction::PaintPreview : WindowAction::PassOn;
    case WindowMessage::Close:
    case WindowMessage::Destroy:
        return WindowAction::SetQuit;
    case WindowMessage::SetCursor:
        return state->mode == ModeFullScreen ? WindowAction::KeepCursorHidden : WindowAction::PassOn;
    case WindowMessage::Timer:
        // Only the low 16 bits of the timer id are compared.
        if ((wParam & 0xFFFF) == kPreviewTimerId) return WindowAction::EndPreviewPump;
        if ((wParam & 0xFFFF) == kFpsTimerId) return WindowAction::TakeFpsSample;
        return WindowAction::PassOn;
    case WindowMessage::User:
        return WindowAction::StartPreviewTimer;
    default:
        return DecideEndRule(state, message, wParam);
    }
}
