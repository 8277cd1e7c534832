#pragma once
// The multi-monitor functions of USER32, looked up at run time. Where the system lacks
// them, the desktop is one primary display.

#include <windows.h>

BOOL EnumDisplayDevicesCompat(const char* deviceName, DWORD index, DISPLAY_DEVICEA* device, DWORD flags);
HMONITOR MonitorFromRectCompat(const RECT* rect, DWORD flags);
