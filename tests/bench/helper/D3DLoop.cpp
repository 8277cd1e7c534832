// d3dloop: the bare cost of a frame on this machine (clear and present, nothing drawn) and of
// a start to the first frame, the yardsticks the saver's figures are compared with.
#include <d3d8.h>

#include "HelperCommands.h"
#include "frame/ProcessUptime.h"

namespace {

const char kLoopClass[] = "Vastrel Bench D3D Loop";

LRESULT CALLBACK LoopProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateLoopWindow(int width, int height)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // The zeroed class has no background brush, so the default handling of an erase paints nothing
    // over the device's frames.
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = LoopProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kLoopClass;
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, kLoopClass, kLoopClass, WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                           instance, nullptr);
}

// Pumps waiting messages; false once the window is gone.
bool PumpMessages()
{
    MSG message;
    // PeekMessage returns at once when the queue is empty, so pumping does not hold up the next
    // frame.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) return false;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}

} // namespace

// Opens a window and a device, then clears and presents until the given number of seconds has
// passed. It prints the time of the first frame, a count for each full second and the average over
// the run.
int CommandD3DLoop(int argc, char** argv)
{
    unsigned long long width = 0, height = 0, seconds = 0;
    if (argc != 3 || !ParseNumber(argv[0], &width) || !ParseNumber(argv[1], &height) ||
        !ParseNumber(argv[2], &seconds) || width == 0 || height == 0 || seconds == 0) {
        return ExitUsage;
    }
    HWND window = CreateLoopWindow(static_cast<int>(width), static_cast<int>(height));
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    if (window == nullptr || d3d == nullptr) {
        PrintLine("no window or no Direct3D");
        return ExitFailed;
    }
    D3DDISPLAYMODE desktop = {};
    d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &desktop);
    D3DPRESENT_PARAMETERS present = {};
    present.BackBufferWidth = static_cast<UINT>(width);
    present.BackBufferHeight = static_cast<UINT>(height);
    // A windowed Direct3D 8 back buffer has to use the desktop's format, so it is asked for first.
    present.BackBufferFormat = desktop.Format;
    present.BackBufferCount = 1;
    present.SwapEffect = D3DSWAPEFFECT_DISCARD;
    present.hDeviceWindow = window;
    present.Windowed = TRUE;
    // The depth buffer is what allows the loop's Clear to pass D3DCLEAR_ZBUFFER.
    present.EnableAutoDepthStencil = TRUE;
    present.AutoDepthStencilFormat = D3DFMT_D16;
    IDirect3DDevice8* device = nullptr;
    HRESULT hr = d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                   &present, &device);
    if (FAILED(hr)) {
        PrintLine("CreateDevice failed: 0x%08lx", static_cast<unsigned long>(hr));
        d3d->Release();
        return ExitFailed;
    }

    const DWORD start = GetTickCount();
    DWORD secondStart = start;
    unsigned long framesThisSecond = 0, framesTotal = 0;
    // The unsigned difference stays right when the tick count wraps round to zero.
    while (GetTickCount() - start < seconds * 1000 && PumpMessages()) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 255), 1.0f, 0);
        device->BeginScene();
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        // Printed after the first Present returns and counted from the start of the process, so
        // window and device creation are included.
        if (framesTotal == 0) {
            PrintLine("first_frame_ms=%lu", static_cast<unsigned long>(MillisecondsSinceProcessStart()));
        }
        ++framesThisSecond;
        ++framesTotal;
        const DWORD now = GetTickCount();
        // The figure is the plain frame count of an interval that ends with the first frame at or
        // past 1000 ms. With 16 ms frames that is at 1008 ms, and it prints 63. An unfinished last
        // second prints no fps line but still counts in the average.
        if (now - secondStart >= 1000) {
            PrintLine("fps=%lu", framesThisSecond);
            framesThisSecond = 0;
            secondStart = now;
        }
    }
    // 300 frames in 5000 ms give 60.0. The test for zero covers a loop that ends before the tick
    // count moves.
    const double elapsed = (GetTickCount() - start) / 1000.0;
    PrintLine("average=%.1f", elapsed > 0 ? framesTotal / elapsed : 0.0);
    // Released in the reverse order of creation: the device first, then the interface that made
    // it, then the window it presented to.
    device->Release();
    d3d->Release();
    DestroyWindow(window);
    return ExitOk;
}
