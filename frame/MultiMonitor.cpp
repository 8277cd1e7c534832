/*
 * Forwards each call to the USER32 function when the system exports it, and otherwise answers for
 * a single primary display. The lookup runs on the first call of each wrapper and its result, null
 * included, is kept in a static.
 */
#include "frame/MultiMonitor.h"

#include <cstring>

namespace {

typedef BOOL(WINAPI* EnumDisplayDevicesProc)(LPCSTR, DWORD, PDISPLAY_DEVICEA, DWORD);
typedef HMONITOR(WINAPI* MonitorFromRectProc)(LPCRECT, DWORD);

// The one monitor of a system without the functions.
HMONITOR const kPrimaryMonitor = reinterpret_cast<HMONITOR>(static_cast<intptr_t>(0x12340042));

void* FindUser32Function(const char* name)
{
    // GetModuleHandleA adds no reference to the library, so there is nothing to free.
    HMODULE user32 = GetModuleHandleA("USER32");
    return user32 != nullptr ? reinterpret_cast<void*>(GetProcAddress(user32, name)) : nullptr;
}

// The single display: one adapter, attached and primary, without a monitor record.
BOOL EnumSingleDisplay(const char* deviceName, DWORD index, DISPLAY_DEVICEA* device)
{
    // FALSE for index 1 ends a caller's enumeration loop, and a device name, which asks for the
    // monitors of an adapter, finds none.
    if (deviceName != nullptr || index != 0) return FALSE;
    // The caller must set cb beforehand: it is the number of bytes cleared, and it is saved
    // because the memset wipes it.
    const DWORD size = device->cb;
    std::memset(device, 0, size);
    device->cb = size;
    std::strcpy(device->DeviceName, "DISPLAY");
    std::strcpy(device->DeviceString, "DISPLAY");
    device->StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;
    return TRUE;
}

} // namespace

BOOL EnumDisplayDevicesCompat(const char* deviceName, DWORD index, DISPLAY_DEVICEA* device, DWORD flags)
{
    static const EnumDisplayDevicesProc enumDevices =
        reinterpret_cast<EnumDisplayDevicesProc>(FindUser32Function("EnumDisplayDevicesA"));
    if (enumDevices != nullptr) return enumDevices(deviceName, index, device, flags);
    return EnumSingleDisplay(deviceName, index, device);
}

HMONITOR MonitorFromRectCompat(const RECT* rect, DWORD flags)
{
    static const MonitorFromRectProc fromRect =
        reinterpret_cast<MonitorFromRectProc>(FindUser32Function("MonitorFromRect"));
    if (fromRect != nullptr) return fromRect(rect, flags);

    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT overlap;
    // A rectangle wholly off the screen gets the primary monitor only if a default flag asks for
    // one, and otherwise null.
    if (IntersectRect(&overlap, rect, &screen) || (flags & (MONITOR_DEFAULTTOPRIMARY | MONITOR_DEFAULTTONEAREST)))
        return kPrimaryMonitor;
    return nullptr;
}
