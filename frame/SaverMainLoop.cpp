// The one message loop of the saver and the frame step; the release operations of Close.
#include "frame/SaverApp.h"

#include <mmsystem.h>

#include "frame/FrameTiming.h"
#include "render/RenderMath.h"
#include "render/TextureManager.h"

namespace {

bool IsWindows9x()
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}

} // namespace

int SaverApp::RunSaver()
{
    win9x = IsWindows9x() ? 1 : 0;
    if (mode == ModeFullScreen && win9x) LoadPasswordCheck();

    // Without a saver window nothing could end the loop: a failed creation, or a preview
    // window its parent destroyed during the start-up pump.
    if (!IsWindow(mainWindow)) {
        log.Write("No saver window, nothing to run.");
        return 0;
    }

    if (mode != ModePreview) {
        const int created = CreateDevice(mainWindow);
        if (created == kCreateDeviceNoDesktopMode) {
            MessageBoxA(mainWindow, "Cant get Desktop DisplayMode.", "Error!", MB_ICONERROR);
            return 0;
        }
        if (created == kCreateDeviceNoDevice) {
            MessageBoxA(mainWindow, "Could not find any compatible Direct3D\ndevices.", "Error!", MB_ICONERROR);
            return 0;
        }
        LoadDigitTextures(device);
        LoadScene(device);
        LoadTextures(device);
        InitSound();
        log.Write("All Data Was Loaded.");
    }

    SetTimer(mainWindow, kFpsTimerId, kFpsTimerMs, nullptr);
    quit = 0;
    lastFrameTime = timeGetTime();
    mainLoopRunning = 1;
    MSG message = {};
    while (message.message != WM_QUIT && !quit) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } else if (mode != ModePreview) {
            FrameStep();
        }
        Sleep(2);
    }
    mainLoopRunning = 0;
    return 0;
}

HRESULT SaverApp::FrameStep()
{
    if (device == nullptr) return E_FAIL;
    const float elapsed = ElapsedMilliseconds(timeGetTime(), lastFrameTime);
    lastFrameTime = timeGetTime();

    const HRESULT level = device->TestCooperativeLevel();
    if (level == D3DERR_DEVICELOST) return level;
    if (level == D3DERR_DEVICENOTRESET) {
        RestoreDevice();
        return level;
    }
    if (FAILED(level)) return level;

    UpdateFrame(device, elapsed);
    Render(device); // presents exactly once
    presentParity = 1 - presentParity;
    ++frameCount;
    return 0;
}

// One Reset attempt of a device that is ready for it, paced by the throttle. Nothing
// managed is released first: managed textures and pool buffers survive a Reset.
void SaverApp::RestoreDevice()
{
    const ResetAttempt attempt = ResetThrottleNext(resetThrottle, timeGetTime());
    if (attempt == kResetWait) return;
    if (attempt == kResetFirstAttempt) {
        log.Write("Device was lost.");
        log.Write("Try to restore.");
    }
    ReleaseDefaultPoolObjects();
    const bool reset = SUCCEEDED(device->Reset(&presentParams));
    ResetThrottleDone(resetThrottle, reset);
    if (!reset) return; // still not reset: the next pass asks again
    InitD3DDevice(device);
    presentParity = 1;
    log.Write("Restore state to complete.");
    log.Write("");
    lastFrameTime = timeGetTime(); // the time spent lost does not reach the scene
}

HRESULT SaverApp::ReleaseTextures()
{
    g_TextureManager.ReleaseAll();
    return 0;
}

HRESULT SaverApp::ReleaseDevice()
{
    if (device != nullptr) {
        device->Release();
        device = nullptr;
    }
    if (deviceList.d3d != nullptr) {
        deviceList.d3d->Release();
        deviceList.d3d = nullptr;
    }
    return 0;
}

HRESULT SaverApp::UpdateFrame(IDirect3DDevice8* device, float)
{
    const D3DXVECTOR3 eye(0.0f, 0.0f, -1.0f);
    const D3DXVECTOR3 target(0.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DMATRIX view;
    BuildLookAtMatrix(&view, &eye, &target, &up);
    device->SetTransform(D3DTS_VIEW, &view);
    return 0;
}

HRESULT SaverApp::Render(IDirect3DDevice8* device)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
    device->BeginScene();
    DrawHud(device);
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
    return 0;
}
