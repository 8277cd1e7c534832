#pragma once
// A scripted IDirect3D8 for the device-list tests: each adapter reports the modes it is
// given and passes exactly the display, depth and multisample checks it is told to.

#include <windows.h>
#include <d3d8.h>

#include <string>
#include <vector>

struct FakeAdapter {
    std::string description;
    std::vector<D3DDISPLAYMODE> modes;           // as EnumAdapterModes reports them
    std::vector<D3DFORMAT> displayFormats;       // pass CheckDeviceType
    std::vector<D3DFORMAT> depthFormats;         // pass CheckDeviceFormat and CheckDepthStencilMatch
    std::vector<D3DMULTISAMPLE_TYPE> multisampleTypes;  // pass CheckDeviceMultiSampleType
    bool multisampleFullScreenOnly = false;  // windowed, only "none" passes
    D3DDISPLAYMODE desktop;
    bool desktopReadable = true;
    DWORD devCaps = 0;
    DWORD vertexShaderVersion = 0;
};

// What one CreateDevice call was given.
struct FakeCreateCall {
    UINT adapter;
    HWND window;
    DWORD behaviour;
    D3DPRESENT_PARAMETERS parameters;
};

class FakeDirect3D : public IDirect3D8 {
public:
    explicit FakeDirect3D(std::vector<FakeAdapter> adapters);

    HRESULT WINAPI QueryInterface(REFIID, void** object) override;
    ULONG WINAPI AddRef() override;
    ULONG WINAPI Release() override;
    HRESULT WINAPI RegisterSoftwareDevice(void*) override;
    UINT WINAPI GetAdapterCount() override;
    HRESULT WINAPI GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* identifier) override;
    UINT WINAPI GetAdapterModeCount(UINT adapter) override;
    HRESULT WINAPI EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* out) override;
    HRESULT WINAPI GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out) override;
    HRESULT WINAPI CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT back, WINBOOL windowed) override;
    HRESULT WINAPI CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, DWORD usage,
                                     D3DRESOURCETYPE resource, D3DFORMAT check) override;
    HRESULT WINAPI CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surface, WINBOOL windowed,
                                              D3DMULTISAMPLE_TYPE samples) override;
    HRESULT WINAPI CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT target,
                                          D3DFORMAT depth) override;
    HRESULT WINAPI GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override;
    HMONITOR WINAPI GetAdapterMonitor(UINT adapter) override;
    HRESULT WINAPI CreateDevice(UINT adapter, D3DDEVTYPE type, HWND window, DWORD behaviour,
                                D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override;

    ULONG references = 1;
    std::vector<FakeAdapter> adapters;
    std::vector<FakeCreateCall> createCalls;  // every CreateDevice call; each one fails

private:
    bool Valid(UINT adapter) const { return adapter < adapters.size(); }
};

D3DDISPLAYMODE FakeMode(UINT width, UINT height, D3DFORMAT format, UINT refresh = 60);
