/*
 * A Direct3D 8 object that answers from a list of adapter descriptions instead of real hardware.
 * Each query checks the adapter number first and then looks for the asked format or sample type in
 * that adapter's lists, so a test decides what passes by filling them, even between calls.
 * Creating a device fails every time, but the request is recorded for the test to inspect. The
 * object is never deleted through its reference count; whoever made it owns it.
 */
#include "FakeDirect3D.h"

#include <algorithm>
#include <cstring>

namespace {

template <typename T>
bool Contains(const std::vector<T>& list, T value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

D3DDISPLAYMODE FakeMode(UINT width, UINT height, D3DFORMAT format, UINT refresh)
{
    // Zeroed first, so that no field is left undefined.
    D3DDISPLAYMODE mode = {};
    mode.Width = width;
    mode.Height = height;
    mode.RefreshRate = refresh;
    mode.Format = format;
    return mode;
}

FakeDirect3D::FakeDirect3D(std::vector<FakeAdapter> list) : adapters(std::move(list)) {}

// Offers no other interface; the output is cleared, as COM requires when the call fails.
HRESULT WINAPI FakeDirect3D::QueryInterface(REFIID, void** object)
{
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG WINAPI FakeDirect3D::AddRef() { return ++references; }
// Only counts, where a COM object would normally delete itself at 0. Tests can therefore read the
// count afterwards.
ULONG WINAPI FakeDirect3D::Release() { return --references; }
HRESULT WINAPI FakeDirect3D::RegisterSoftwareDevice(void*) { return E_NOTIMPL; }
UINT WINAPI FakeDirect3D::GetAdapterCount() { return static_cast<UINT>(adapters.size()); }

HRESULT WINAPI FakeDirect3D::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER8* identifier)
{
    if (!Valid(adapter)) return D3DERR_INVALIDCALL;
    memset(identifier, 0, sizeof *identifier);
    // The copy stops one byte short of the field, and the memset above leaves that byte zero, so a
    // long name is cut but still terminated.
    strncpy(identifier->Description, adapters[adapter].description.c_str(), sizeof identifier->Description - 1);
    return D3D_OK;
}

UINT WINAPI FakeDirect3D::GetAdapterModeCount(UINT adapter)
{
    return Valid(adapter) ? static_cast<UINT>(adapters[adapter].modes.size()) : 0;
}

HRESULT WINAPI FakeDirect3D::EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* out)
{
    // Modes come back in the order the test listed them, with no sorting or merging, so that work
    // is left to the code under test.
    if (!Valid(adapter) || mode >= adapters[adapter].modes.size()) return D3DERR_INVALIDCALL;
    *out = adapters[adapter].modes[mode];
    return D3D_OK;
}

HRESULT WINAPI FakeDirect3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out)
{
    // A test can make the desktop mode fail while the rest of the adapter goes on answering.
    if (!Valid(adapter) || !adapters[adapter].desktopReadable) return D3DERR_INVALIDCALL;
    *out = adapters[adapter].desktop;
    return D3D_OK;
}

HRESULT WINAPI FakeDirect3D::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT back, WINBOOL)
{
    // Only the HAL passes, and only when the back buffer has the same format as the display.
    if (!Valid(adapter) || type != D3DDEVTYPE_HAL || display != back) return D3DERR_NOTAVAILABLE;
    return Contains(adapters[adapter].displayFormats, display) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT WINAPI FakeDirect3D::CheckDeviceFormat(UINT adapter, D3DDEVTYPE, D3DFORMAT display, DWORD usage,
                                               D3DRESOURCETYPE resource, D3DFORMAT check)
{
    // Answers only the question about depth surfaces; a query about textures, for example, is
    // refused.
    if (!Valid(adapter) || usage != D3DUSAGE_DEPTHSTENCIL || resource != D3DRTYPE_SURFACE) return D3DERR_NOTAVAILABLE;
    if (!Contains(adapters[adapter].displayFormats, display)) return D3DERR_NOTAVAILABLE;
    return Contains(adapters[adapter].depthFormats, check) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT WINAPI FakeDirect3D::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE, D3DFORMAT surface, WINBOOL windowed,
                                                        D3DMULTISAMPLE_TYPE samples)
{
    if (!Valid(adapter) || !Contains(adapters[adapter].displayFormats, surface)) return D3DERR_NOTAVAILABLE;
    // With the full-screen-only switch set, a windowed device gets no antialiasing, while a
    // request for none still goes on to the list.
    if (windowed && adapters[adapter].multisampleFullScreenOnly && samples != D3DMULTISAMPLE_NONE)
        return D3DERR_NOTAVAILABLE;
    return Contains(adapters[adapter].multisampleTypes, samples) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

// The back buffer format is ignored. A depth format matches when it is in the adapter's list and
// the display format is supported.
HRESULT WINAPI FakeDirect3D::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE, D3DFORMAT display, D3DFORMAT,
                                                    D3DFORMAT depth)
{
    if (!Valid(adapter) || !Contains(adapters[adapter].displayFormats, display)) return D3DERR_NOTAVAILABLE;
    return Contains(adapters[adapter].depthFormats, depth) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT WINAPI FakeDirect3D::GetDeviceCaps(UINT adapter, D3DDEVTYPE, D3DCAPS8* caps)
{
    if (!Valid(adapter)) return D3DERR_INVALIDCALL;
    // Everything but the three fields below reads as 0, that is, as not supported.
    memset(caps, 0, sizeof *caps);
    caps->AdapterOrdinal = adapter;
    caps->DevCaps = adapters[adapter].devCaps;
    caps->VertexShaderVersion = adapters[adapter].vertexShaderVersion;
    return D3D_OK;
}

HMONITOR WINAPI FakeDirect3D::GetAdapterMonitor(UINT) { return nullptr; }

HRESULT WINAPI FakeDirect3D::CreateDevice(UINT adapter, D3DDEVTYPE, HWND window, DWORD behaviour,
                                          D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device)
{
    // The parameters are copied, because the pointer belongs to the caller, who may change the
    // same structure for the next attempt.
    createCalls.push_back(FakeCreateCall{adapter, window, behaviour, *parameters});
    *device = nullptr;
    return D3DERR_NOTAVAILABLE;
}
