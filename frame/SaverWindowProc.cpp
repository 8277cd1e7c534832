// The saver window procedure with the rules that end the saver, TryClose and Close.
#include "frame/SaverApp.h"

#include <mmsystem.h>

#include "frame/WindowRules.h"
#include "resources/ResourceIds.h"

static_assert(WindowMessage::Create == WM_CREATE && WindowMessage::Destroy == WM_DESTROY &&
                  WindowMessage::Paint == WM_PAINT && WindowMessage::Close == WM_CLOSE &&
                  WindowMessage::ActivateApp == WM_ACTIVATEAPP && WindowMessage::SetCursor == WM_SETCURSOR &&
                  WindowMessage::KeyDown == WM_KEYDOWN && WindowMessage::SysCommand == WM_SYSCOMMAND &&
                  WindowMessage::Timer == WM_TIMER && WindowMessage::MouseMove == WM_MOUSEMOVE &&
                  WindowMessage::LButtonDown == WM_LBUTTONDOWN && WindowMessage::RButtonDown == WM_RBUTTONDOWN &&
                  WindowMessage::MButtonDown == WM_MBUTTONDOWN &&
                  WindowMessage::PowerBroadcast == WM_POWERBROADCAST && WindowMessage::User == WM_USER,
              "window message numbers");
static_assert(SystemCommand::NextWindow == SC_NEXTWINDOW && SystemCommand::PrevWindow == SC_PREVWINDOW &&
                  SystemCommand::Close == SC_CLOSE && SystemCommand::ScreenSave == SC_SCREENSAVE &&
                  kPowerSuspend == PBT_APMSUSPEND,
              "system command numbers");

namespace {

// Copies the picture unscaled to the top left corner. BeginPaint and EndPaint also validate the
// update region; without them Windows would keep sending WM_PAINT.
void PaintPreviewPicture(HWND hwnd, HBITMAP picture)
{
    PAINTSTRUCT paint;
    HDC target = BeginPaint(hwnd, &paint);
    HDC source = CreateCompatibleDC(target);
    HGDIOBJ previous = SelectObject(source, picture);
    BITMAP size = {};
    GetObjectA(picture, sizeof size, &size);
    BitBlt(target, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
    // The picture has to leave the memory DC before that is deleted; it is selected again at the
    // next paint.
    SelectObject(source, previous);
    DeleteDC(source);
    EndPaint(hwnd, &paint);
}

// Linear ramp 256 * i in all three tables.
void RestoreLinearGamma(IDirect3DDevice8* device)
{
    D3DGAMMARAMP ramp;
    device->GetGammaRamp(&ramp);
    for (int i = 0; i < 256; ++i) {
        // The last entry is 256 * 255 = 65280, which still fits a WORD.
        const WORD value = static_cast<WORD>(256 * i);
        ramp.red[i] = value;
        ramp.green[i] = value;
        ramp.blue[i] = value;
    }
    device->SetGammaRamp(D3DSGR_CALIBRATE, &ramp);
}

} // namespace

// Serves every saver window, those on secondary monitors included. The SaverApp constructor sets
// g_CurrentApp, so the pointer is there before a window can send its first message.
LRESULT CALLBACK SaverApp::StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return g_CurrentApp->WindowProc(hwnd, message, wParam, lParam);
}

// Hands a copy of the current state to DecideWindowAction and carries out the answer. Actions that
// break go on to DefaultWindowProc; those that return keep the message from it.
LRESULT SaverApp::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowRuleState state{mode, settings.ExitOnMouseMove != 0, verifyPassword != nullptr,
                          mainLoopRunning != 0, mouseTolerance};
    const WindowAction action = DecideWindowAction(&state, message, static_cast<uint64_t>(wParam));
    // Stored before the switch because TryClose may set mouseTolerance to 0 itself; a later store
    // would overwrite that.
    mouseTolerance = state.mouseTolerance;

    switch (action) {
    case WindowAction::LoadPreviewLogo:
        previewLogo = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_PREVIEW));
        break;
    case WindowAction::PaintPreview:
        PaintPreviewPicture(hwnd, previewLogo);
        return 0;
    case WindowAction::SetQuit:
        quit = 1;
        return 1;
    case WindowAction::KeepCursorHidden:
        return 1;
    case WindowAction::TryClose:
        return TryClose();
    case WindowAction::EndPreviewPump:
        previewPump = 0;
        KillTimer(hwnd, kPreviewTimerId);
        break;
    case WindowAction::TakeFpsSample:
        // The timer comes once per 1000 ms, so the frames counted since the last sample are the
        // frames per second.
        fps = frameCount;
        frameCount = 0;
        break;
    case WindowAction::StartPreviewTimer:
        SetTimer(hwnd, kPreviewTimerId, kPreviewTimerMs, nullptr);
        break;
    case WindowAction::PassOn:
        break;
    }
    return DefaultWindowProc(hwnd, message, wParam, lParam);
}

// Returns 1 after Close and 0 when the saver goes on: in the other modes, so a key press does not
// end the preview, or when the password was refused.
int SaverApp::TryClose()
{
    if (mode != ModeFullScreen && mode != ModeTestWindow) return 0;
    if (win9x && mode == ModeFullScreen && verifyPassword != nullptr) {
        // The password dialog draws on the surface that is in front only at even parity.
        if (presentParity == 0 && device != nullptr) device->Present(nullptr, nullptr, nullptr, nullptr);
        if (!verifyPassword(mainWindow)) {
            SetCursor(nullptr);
            // No tolerance is left after a refusal: the next counted move lowers it to -1 and asks
            // for the password again.
            mouseTolerance = 0;
            // Parity was 1 already, or the extra Present above turned 0 into 1.
            presentParity = 1;
            lastFrameTime = timeGetTime(); // the time in the dialog does not reach the scene
            return 0;
        }
    }
    Close();
    return 1;
}

// The order matters: the gamma ramp, the textures and the scene are dealt with while the device
// still exists, and ReleaseDevice then sets its pointer to NULL. The log closes last.
void SaverApp::Close()
{
    ShutdownSound();
    if (device != nullptr) RestoreLinearGamma(device);
    ReleaseTextures();
    ReleaseScene();
    ReleaseDevice();
    KillTimer(mainWindow, kFpsTimerId);
    if (passwordLibrary != nullptr) {
        FreeLibrary(passwordLibrary);
        passwordLibrary = nullptr;
        verifyPassword = nullptr;
    }
    // RunSaver tests this before its next pass, so no frame step follows on the released device.
    // Run destroys the window afterwards.
    quit = 1;
    log.Close();
}
