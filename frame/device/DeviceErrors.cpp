/*
 * Maps an error code to a fixed English message through one switch, with no state and no
 * allocation. The texts are string literals, so a caller may keep the pointer and must not free
 * it. DeviceList::ReportError is the user: it sends the same text to the log and to the message
 * box, which is why the longer texts carry their own line breaks.
 */
#include "frame/device/DeviceErrors.h"

// The codes have their top bit set, so as an HRESULT they are negative and count as FAILED. Taking
// them unsigned lets them match the uint32_t constants directly; 0x82000003, for example, gives
// the text about compatible devices.
const char* DeviceErrorText(uint32_t code)
{
    switch (code) {
    case kErrorNoDirect3D:
        return "Could not initialize Direct3D. You may\n"
               "want to check that the latest version of\n"
               "DirectX is correctly installed on your\n"
               "system.";
    case kErrorNoCompatibleDevices:
        return "Could not find any compatible Direct3D\n"
               "devices.";
    case kErrorNoWindowableDevices:
        return "This program cannot run in a desktop\n"
               "window with the current display settings.\n"
               "Please change your desktop settings to a\n"
               "16- or 32-bit display mode and re-run this\n"
               "program.";
    case kErrorNoHardwareDevice:
        return "No hardware-accelerated Direct3D devices\n"
               "were found.";
    case kErrorHalNotCompatible:
        return "This program requires functionality that is\n"
               "not available on your Direct3D hardware\n"
               "accelerator.";
    case kErrorNoWindowedHal:
        return "Your Direct3D hardware accelerator cannot\n"
               "render into a window.";
    case kErrorNoDesktopHal:
        return "Your Direct3D hardware accelerator cannot\n"
               "render into a window with the current\n"
               "desktop display settings.";
    case kErrorNoHalThisMode:
        return "This program requires functionality that is\n"
               "not available on your Direct3D hardware\n"
               "accelerator with the current desktop display\n"
               "settings.";
    case kErrorNonZeroRefCount:
        return "A D3D object has a non-zero reference\n"
               "count (meaning things were not properly\n"
               "cleaned up.";
    case kErrorMediaNotFound:
        return "Could not load required media.";
    case kErrorResetFailed:
        return "Could not reset the Direct3D device.";
    // This code and the next are standard system results, not the frame's own 0x82 codes, so a
    // failed call's HRESULT can be passed in as it is.
    case kErrorOutOfMemory:
        return "Not enough memory.";
    case kErrorOutOfVideoMemory:
        return "Not enough video memory.";
    // The result is never null, so callers use it without a test. Zero also ends here, so call
    // this only after a failure.
    default:
        return "Generic application error.";
    }
}
