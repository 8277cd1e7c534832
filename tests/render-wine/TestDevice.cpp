/*
 * Opens a small popup window, makes a Direct3D 8 device on it and lets tests draw a frame and read
 * single pixels back. Create runs first: the drawing and reading calls use its device without
 * checking it. BeginFrame and EndFrame bracket the draw calls, and ReadPixel then locks the back
 * buffer, which nothing here presents. Destroy gives everything back, and its null checks let it
 * follow a Create that stopped halfway.
 */
#include "TestDevice.h"

#include <cstring>

namespace {

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

bool TestDevice::Create() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = TestWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "RenderTestWindow";
    RegisterClassA(&windowClass);
    window = CreateWindowA("RenderTestWindow", "render test", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                           nullptr, windowClass.hInstance, nullptr);
    if (!window) return false;
    d3d = Direct3DCreate8(D3D_SDK_VERSION);
    if (!d3d) return false;
    D3DDISPLAYMODE mode;
    // The pixel reads assume 32-bit pixels: run on a 24-bit display.
    if (FAILED(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode)) || mode.Format != D3DFMT_X8R8G8B8) return false;
    backBufferFormat = mode.Format;

    D3DPRESENT_PARAMETERS params;
    std::memset(&params, 0, sizeof(params));
    params.Windowed = TRUE;
    params.SwapEffect = D3DSWAPEFFECT_COPY;
    params.BackBufferWidth = kWidth;
    params.BackBufferHeight = kHeight;
    params.BackBufferFormat = mode.Format;
    params.BackBufferCount = 1;
    params.hDeviceWindow = window;
    params.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    // Copied before CreateDevice, which may write to the structure it is given, so that Reset
    // starts from the values asked for.
    presentation = params;
    return SUCCEEDED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                       D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device));
}

void TestDevice::Destroy() {
    // The device goes before the Direct3D object that made it and before the window it draws to.
    if (device) device->Release();
    if (d3d) d3d->Release();
    if (window) DestroyWindow(window);
    device = nullptr;
    d3d = nullptr;
    window = nullptr;
}

IDirect3DSurface8* TestDevice::AttachDepthBuffer(D3DFORMAT format) {
    IDirect3DSurface8 *colour = nullptr, *depth = nullptr;
    if (FAILED(device->GetRenderTarget(&colour)) || !colour) return nullptr;
    if (SUCCEEDED(device->CreateDepthStencilSurface(kWidth, kHeight, format, D3DMULTISAMPLE_NONE, &depth)))
        device->SetRenderTarget(colour, depth);
    // GetRenderTarget added a reference, dropped here whether or not the depth surface was made.
    colour->Release();
    return depth;
}

void TestDevice::BeginFrame() {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    device->BeginScene();
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
}

void TestDevice::EndFrame() {
    device->EndScene();
}

DWORD TestDevice::ReadPixel(UINT x, UINT y) {
    IDirect3DSurface8* backBuffer = nullptr;
    DWORD pixel = 0xFFFFFFFF;
    if (x >= kWidth || y >= kHeight) return pixel;
    if (FAILED(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) return pixel;
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(backBuffer->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        // Pitch is in bytes and may exceed kWidth * 4, so the row is found in bytes and then
        // indexed as DWORDs. The mask clears the unused top byte, so a pixel that was read cannot
        // equal the 0xFFFFFFFF of a failure.
        const BYTE* row = static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch;
        pixel = reinterpret_cast<const DWORD*>(row)[x] & 0x00FFFFFF;
        backBuffer->UnlockRect();
    }
    backBuffer->Release();
    return pixel;
}

TestDevice DeviceSuite::display;
