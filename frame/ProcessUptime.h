#pragma once
// Milliseconds since this process was created, for the benchmarks' start-up figures: the saver
// and the bare Direct3D loop of the bench read their start the same way.
#include <windows.h>

inline DWORD MillisecondsSinceProcessStart()
{
    FILETIME created, exited, kernel, user, now;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER from, to;
    from.LowPart = created.dwLowDateTime;
    from.HighPart = created.dwHighDateTime;
    to.LowPart = now.dwLowDateTime;
    to.HighPart = now.dwHighDateTime;
    return static_cast<DWORD>((to.QuadPart - from.QuadPart) / 10000); // 100 ns units
}
