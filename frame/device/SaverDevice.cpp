// Device creation with its safe-mode fallback, the gamma ramp, and the base device state.
#include <cmath>
#include <cstring>

#include "frame/SaverApp.h"
#include "frame/device/GammaRamp.h"
#include "frame/device/PresentChoice.h"
#include "render/BufferPool.h"
#include "render/TextureManager.h"

namespace {

// This is the outer size of the window. The back buffer follows the client area, which is smaller
// when the window has a frame.
constexpr UINT kDebugWindowWidth = 800;
constexpr UINT kDebugWindowHeight = 600;

VideoMode ToVideoMode(const D3DDISPLAYMODE& mode)
{
    return VideoMode{mode.Width, mode.Height, static_cast<FormatCode>(mode.Format)};
}

// The rectangle starts as zero and negative extents become 0, so a failed call or an empty window
// cannot turn into a huge unsigned size.
void ClientSize(HWND window, BackBufferRequest& request)
{
    RECT client = {};
    GetClientRect(window, &client);
    request.clientWidth = static_cast<uint32_t>(client.right > client.left ? client.right - client.left : 0);
    request.clientHeight = static_cast<uint32_t>(client.bottom > client.top ? client.bottom - client.top : 0);
}

// One ramp is computed and copied to the other two channels, which keeps greys neutral.
void SetGamma(IDirect3DDevice8* device, uint8_t gamma)
{
    D3DGAMMARAMP ramp;
    device->GetGammaRamp(&ramp);
    ComputeGammaTable(gamma, ramp.red);
    memcpy(ramp.green, ramp.red, sizeof ramp.green);
    memcpy(ramp.blue, ramp.red, sizeof ramp.blue);
    device->SetGammaRamp(D3DSGR_CALIBRATE, &ramp);
}

} // namespace

void SaverApp::CheckDeviceCaps() {}

// Needs a successful DeviceList::CreateD3D first. It collects the window and mode facts, lets
// ChooseBackBuffer decide, lowers what the device cannot do, then tries to create the device at
// most twice. The texture manager, buffer pool and base state are set up only once a device
// exists.
int SaverApp::CreateDevice(HWND window)
{
    IDirect3D8* d3d = deviceList.d3d;
    if (d3d == nullptr || deviceList.adapterCount == 0) {
        log.Write("Cant create any HAL D3D_Device!");
        return kCreateDeviceNoDevice;
    }
    D3DDISPLAYMODE desktop = {};
    const bool desktopKnown = SUCCEEDED(d3d->GetAdapterDisplayMode(0, &desktop));
    // An unreadable desktop mode is fatal only when the settings ask for it. Otherwise
    // ChooseBackBuffer works from the chosen mode's format.
    if (!desktopKnown && settings.UseDesktopSettings) {
        log.Write("Cant get Desktop DisplayMode!");
        return kCreateDeviceNoDesktopMode;
    }

    const AdapterDevice& adapter = deviceList.CurrentDevice();
    BackBufferRequest request = {};
    request.debugWindowed = debugWindowed != 0;
    request.testWindow = mode == ModeTestWindow;
    request.useDesktopSettings = settings.UseDesktopSettings != 0;
    request.desktopKnown = desktopKnown;
    request.desktop = ToVideoMode(desktop);
    request.chosen = adapter.modes[adapter.currentMode];
    // The window is resized before ClientSize reads it; in the other order the back buffer would
    // get the old size.
    if (request.debugWindowed) {
        SetWindowPos(window, HWND_NOTOPMOST, 0, 0, kDebugWindowWidth, kDebugWindowHeight, SWP_SHOWWINDOW);
    }
    ClientSize(window, request);
    const BackBufferChoice choice = ChooseBackBuffer(request);

    // Zeroing leaves hDeviceWindow null, so Direct3D uses the focus window passed to CreateDevice,
    // and leaves the presentation interval at its default, as a windowed device needs.
    memset(&presentParams, 0, sizeof presentParams);
    presentParams.BackBufferWidth = choice.width;
    presentParams.BackBufferHeight = choice.height;
    presentParams.BackBufferFormat = static_cast<D3DFORMAT>(choice.format);
    presentParams.BackBufferCount = static_cast<UINT>(choice.backBufferCount);
    presentParams.Windowed = choice.windowed ? TRUE : FALSE;
    // Direct3D 8 allows multisampling only with the discard swap effect, so changing this would
    // make the multisampled choices fail.
    presentParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
    presentParams.MultiSampleType = adapter.multisampleType;
    presentParams.EnableAutoDepthStencil = TRUE;
    presentParams.AutoDepthStencilFormat = adapter.depthFormat;
    presentParams.FullScreen_RefreshRateInHz = D3DPRESENT_RATE_DEFAULT;

    const D3DFORMAT backFormat = presentParams.BackBufferFormat;
    // The depth format was listed because it matched at least one display format, not necessarily
    // this one, and the desktop's format may not be in the list at all. D16 is the fallback.
    if (FAILED(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, backFormat, backFormat,
                                           presentParams.AutoDepthStencilFormat))) {
        presentParams.AutoDepthStencilFormat = D3DFMT_D16;
    }
    // Checked for the way the device is really made: a windowed device needs windowed
    // multisampling.
    if (FAILED(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, backFormat, presentParams.Windowed,
                                               presentParams.MultiSampleType))) {
        // Only the parameters are lowered; the user's choice in deviceList is kept for the dialog
        // and the settings file.
        presentParams.MultiSampleType = D3DMULTISAMPLE_NONE;
    }
    // The same capabilities decide this for every mode, but the safe-mode attempt below ignores
    // them and uses software processing.
    const DWORD vertexProcessing =
        UseHardwareVertexProcessing(adapter.caps.DevCaps, adapter.caps.VertexShaderVersion)
            ? D3DCREATE_HARDWARE_VERTEXPROCESSING
            : D3DCREATE_SOFTWARE_VERTEXPROCESSING;

    device = nullptr;
    if (FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, vertexProcessing, &presentParams, &device))) {
        log.Write("Cant create HAL D3D_Device, try use safe mode.");
        // Drops the optional features first, for windowed and full-screen devices alike. The same
        // structure is changed in place, so afterwards presentParams describes the device that was
        // really made.
        presentParams.MultiSampleType = D3DMULTISAMPLE_NONE;
        presentParams.AutoDepthStencilFormat = D3DFMT_D16;
        // A windowed device can only present in the desktop's format at the window's size, so
        // only a full-screen retry drops to 640x480 16-bit.
        if (!presentParams.Windowed) {
            presentParams.BackBufferFormat = D3DFMT_R5G6B5;
            presentParams.BackBufferWidth = kSafeModeWidth;
            presentParams.BackBufferHeight = kSafeModeHeight;
        }
        device = nullptr;
        if (FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &presentParams,
                                     &device))) {
            device = nullptr;
            log.Write("Cant create any HAL D3D_Device!");
            return kCreateDeviceNoDevice;
        }
    }

    // The format comes from presentParams and not from the choice, because a full-screen safe-mode
    // start has changed it to R5G6B5.
    g_TextureManager.Init(d3d, device, presentParams.BackBufferFormat, window);
    g_BufferPool.Init(device, window);
    SetGamma(device, settings.GmCntrl);

    log.Write("Create D3D_Device Complete");
    // The base state is set before the loading screen, which is the first thing drawn with this
    // device.
    InitD3DDevice(device);
    log.Write("Init D3D_Device Complete");
    DrawLoadingScreen(device);
    return kCreateDeviceOk;
}

// Sets the states that drawing code can take for granted. A Direct3D 8 Reset returns states to
// their defaults, so they have to be set again after one.
HRESULT SaverApp::InitD3DDevice(IDirect3DDevice8* device)
{
    // Additive blending: the source is scaled by its alpha and added to what is there, so overlaps
    // grow brighter. This sets only the factors; blending itself is switched on by a separate
    // state.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    // With the alpha test on, a pixel with alpha 31 is dropped and one with 32 is drawn.
    device->SetRenderState(D3DRS_ALPHAREF, 32);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);

    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    // Wrapping repeats the texture, so a coordinate of 1.25 reads the same place as 0.25.
    device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);

    device->SetRenderState(D3DRS_DITHERENABLE, TRUE);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    // With lighting off, colours come from the vertices, and the material below matters only to
    // code that turns lighting on.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);

    D3DMATERIAL8 material = {};
    material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    material.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
    material.Power = 50.0f;
    device->SetMaterial(&material);

    D3DMATRIX identity = {};
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    device->SetTransform(D3DTS_WORLD, &identity);

    // Both view angles are 27, taken as radians as the product has always done.
    const float farPlane = 150.0f, nearPlane = 0.0f;
    // Starting from the identity leaves _44 at 1. With _33 = 1 and _43 = 0, a point at view depth
    // z gets w = z + 1 and depth z / (z + 1): 0 at z = 0 and 0.5 at z = 1. Clearing _44 would give
    // every point the same depth.
    D3DMATRIX projection = identity;
    // The tangent of 13.5 radians is about 1.35, so both scales are about 0.74, a view angle near
    // 107 degrees. Reading 27 as degrees would zoom the picture in strongly.
    projection._11 = 1.0f / std::tan(27.0f / 2.0f);
    projection._22 = 1.0f / std::tan(27.0f / 2.0f);
    projection._33 = farPlane / (farPlane - nearPlane);
    projection._34 = 1.0f;
    projection._43 = -farPlane * nearPlane / (farPlane - nearPlane);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    return 0;
}
