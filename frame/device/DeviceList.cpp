// Creation of the Direct3D object and the enumeration of adapters, modes, depth formats
// and multisample types.
#include "frame/device/DeviceList.h"

#include <cstring>

#include "frame/config/LogFile.h"
#include "frame/device/DeviceErrors.h"

namespace {

// Direct3DCreate8 returns null when the installed runtime does not accept this version, and
// CreateD3D reports that as kErrorNoDirect3D.
constexpr UINT kDirect3DSdkVersion = 220;

// The order has no effect, since each format sets its own flag in ListAdapter. A new candidate
// also needs a flag in AdapterDevice and a line that sets it.
const D3DFORMAT kDepthCandidates[] = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D32};

} // namespace

// Makes no Direct3D call, so the list stays empty until CreateD3D runs. The adapters are
// zero-filled, and the two function pointers start with the real library calls so that they can be
// replaced before CreateD3D.
DeviceList::DeviceList()
    : width(0), height(0), format(D3DFMT_UNKNOWN), depthFormat(D3DFMT_UNKNOWN),
      multisampleType(D3DMULTISAMPLE_NONE), windowed(0), adapters(), adapterCount(0), currentAdapter(0),
      d3d(nullptr), log(nullptr), createDirect3D(Direct3DCreate8), errorBox(MessageBoxA)
{
}

void DeviceList::Log(const char* text)
{
    // The log is attached after construction, so a message sent before that is dropped.
    if (log != nullptr) log->Write(text);
}

// The object must exist before Enumerate, which makes its queries through d3d. A non-zero result
// means d3d is null again and the user has already seen the message.
HRESULT DeviceList::CreateD3D()
{
    d3d = createDirect3D(kDirect3DSdkVersion);
    if (d3d == nullptr) return ReportError(static_cast<HRESULT>(kErrorNoDirect3D));
    Log("\xD1reate D3D complete");  // the first letter is the Cyrillic capital Es of code page 1251
    const HRESULT result = Enumerate();
    if (result == 0) {
        Log("Enumerate Device List complete");
        return 0;
    }
    Log("Cant Enumerate Device List");
    // Released and cleared before the box is shown, so d3d never points to a dead object and
    // SaverApp::CreateDevice can rely on its null test.
    d3d->Release();
    d3d = nullptr;
    return ReportError(result);
}

// Lists one adapter's HAL device into entry; true when it has at least one usable mode.
bool DeviceList::ListAdapter(UINT adapter, AdapterEntry& entry)
{
    d3d->GetAdapterIdentifier(adapter, 0, &entry.identifier);

    ModeCollection collected;
    ClearModeCollection(collected);
    const UINT reported = d3d->GetAdapterModeCount(adapter);
    // Modes are gathered first and filtered later, because the checks below depend only on the
    // format and so run once per format, not once per mode. A mode that cannot be read is skipped.
    for (UINT m = 0; m < reported; ++m) {
        D3DDISPLAYMODE mode = {};
        if (FAILED(d3d->EnumAdapterModes(adapter, m, &mode))) continue;
        AddCollectedMode(collected, VideoMode{mode.Width, mode.Height, static_cast<FormatCode>(mode.Format)});
    }
    SortCollectedModes(collected);

    AdapterDevice& device = entry.device;
    d3d->GetDeviceCaps(adapter, D3DDEVTYPE_HAL, &device.caps);
    device.modeCount = 0;
    device.currentMode = 0;
    device.windowed = 0;
    device.multisampleType = D3DMULTISAMPLE_NONE;
    // The slot may hold data from an adapter that was rejected, or from an earlier Enumerate, so
    // the flags and counts are cleared before the checks set them.
    device.d16Ok = device.d24x8Ok = device.d32Ok = 0;
    memset(device.multisampleOk, 0, sizeof device.multisampleOk);

    bool usable[kMaxCollectedFormats] = {};
    for (int f = 0; f < collected.formatCount; ++f) {
        const D3DFORMAT display = static_cast<D3DFORMAT>(collected.formats[f]);
        // FALSE asks about full-screen use, with the same format for display and back buffer. A
        // format that fails here adds no modes, depth formats or multisample types.
        if (FAILED(d3d->CheckDeviceType(adapter, D3DDEVTYPE_HAL, display, display, FALSE))) continue;
        usable[f] = true;
        for (D3DFORMAT depth : kDepthCandidates) {
            if (FAILED(d3d->CheckDeviceFormat(adapter, D3DDEVTYPE_HAL, display, D3DUSAGE_DEPTHSTENCIL,
                                              D3DRTYPE_SURFACE, depth)))
                continue;
            // Being available as a depth surface is not enough: the depth format must also work
            // together with this display format.
            if (FAILED(d3d->CheckDepthStencilMatch(adapter, D3DDEVTYPE_HAL, display, display, depth))) continue;
            if (depth == D3DFMT_D16) device.d16Ok = 1;
            if (depth == D3DFMT_D24X8) device.d24x8Ok = 1;
            if (depth == D3DFMT_D32) device.d32Ok = 1;
        }
        for (int j = 0; j < kMultisampleEntries; ++j) {
            const D3DMULTISAMPLE_TYPE type = static_cast<D3DMULTISAMPLE_TYPE>(MultisampleTypeOfEntry(j));
            if (SUCCEEDED(d3d->CheckDeviceMultiSampleType(adapter, D3DDEVTYPE_HAL, display, FALSE, type))) {
                // The flags are a union over the usable formats: a type that works only in 32-bit
                // modes is still marked as supported. SaverApp::CreateDevice therefore checks it
                // again for the format it really uses.
                device.multisampleOk[j] = 1;
            }
        }
    }

    // Copies modes in sorted order until the list is full. With usable 32-bit and unusable 16-bit
    // formats, 800x600x32 is kept and 800x600x16 is dropped.
    for (int i = 0; i < collected.modeCount && device.modeCount < kMaxListedModes; ++i) {
        for (int f = 0; f < collected.formatCount; ++f) {
            if (usable[f] && collected.formats[f] == collected.modes[i].format) {
                device.modes[device.modeCount++] = collected.modes[i];
                break;
            }
        }
    }
    return device.modeCount > 0;
}

HRESULT DeviceList::Enumerate()
{
    adapterCount = 0;
    const UINT count = d3d->GetAdapterCount();
    for (UINT a = 0; a < count && adapterCount < kMaxAdapters; ++a) {
        // The count grows only when the adapter is accepted, so a rejected one leaves its slot to
        // the next. An index in adapters can thus differ from the Direct3D adapter number.
        if (ListAdapter(a, adapters[adapterCount])) ++adapterCount;
    }
    if (adapterCount == 0) return static_cast<HRESULT>(kErrorNoCompatibleDevices);

    currentAdapter = 0;
    AdapterDevice& first = adapters[0].device;
    first.currentMode = 0;
    first.multisampleType = D3DMULTISAMPLE_NONE;
    first.windowed = 0;
    // ListAdapter leaves depthFormat alone and only entry 0 gets one here, so code that changes
    // currentAdapter must choose a depth format for that entry too.
    first.depthFormat = static_cast<D3DFORMAT>(PreferredDepthFormat(first.d24x8Ok, first.d32Ok));
    UpdateCurrentSettings();
    return 0;
}

HRESULT DeviceList::ReportError(HRESULT code)
{
    const char* text = DeviceErrorText(static_cast<uint32_t>(code));
    // Logged before the box opens, because MessageBoxA does not return until the user closes it.
    Log(text);
    errorBox(nullptr, text, "Error!", MB_ICONERROR);
    return code;
}

// The AdapterDevice holds the real choice and the head fields are copies, so this must run after
// each change to the device entry. Values written straight to the head fields are lost on the next
// call.
void DeviceList::UpdateCurrentSettings()
{
    if (adapterCount == 0) return;  // nothing listed: no choice to copy
    const AdapterDevice& device = CurrentDevice();
    depthFormat = device.depthFormat;
    multisampleType = device.multisampleType;
    const VideoMode& mode = device.modes[device.currentMode];
    format = static_cast<D3DFORMAT>(mode.format);
    height = mode.height;
    width = mode.width;
    windowed = device.windowed;
}

// The two requests are judged separately: asking for an unsupported multisample type together with
// an offered 800x600x32 changes the mode and keeps the old type. A negative search result means
// not offered.
void DeviceList::SelectMode(unsigned requestedWidth, unsigned requestedHeight, int bits, int requestedMultisample)
{
    if (adapterCount == 0) return;
    AdapterDevice& device = CurrentDevice();
    const int entry = FindSupportedMultisampleEntry(requestedMultisample, device.multisampleOk);
    if (entry >= 0) device.multisampleType = static_cast<D3DMULTISAMPLE_TYPE>(MultisampleTypeOfEntry(entry));
    const int mode = FindVideoMode(device.modes, device.modeCount, requestedWidth, requestedHeight, bits);
    if (mode >= 0) device.currentMode = mode;
    UpdateCurrentSettings();
}
