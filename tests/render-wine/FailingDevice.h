#pragma once
// A stand-in device whose every method answers D3DERR_OUTOFVIDEOMEMORY without
// touching its arguments, for the paths where a real device refuses. On x64 every
// method shares one calling convention, so one argument-free function can fill the
// whole method table.

#include "d3dx/D3dBase.h"

class FailingDevice {
public:
    FailingDevice();
    IDirect3DDevice8* Device() { return reinterpret_cast<IDirect3DDevice8*>(this); }

private:
    static constexpr int kMethodCount = 128; // more than the interface has
    void* const* methods;
};
