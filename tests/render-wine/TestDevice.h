#pragma once
// A small windowed Direct3D 8 device with a lockable back buffer, so tests can draw
// and read the pixels back before Present.

#include <gtest/gtest.h>
#include <windows.h>

#include "d3dx/D3dBase.h"

struct TestDevice {
    static constexpr UINT kWidth = 64;
    static constexpr UINT kHeight = 64;

    HWND window = nullptr;
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    D3DFORMAT backBufferFormat = D3DFMT_UNKNOWN;
    D3DPRESENT_PARAMETERS presentation = {};

    // False when no display, no 32-bit desktop or no device is available.
    bool Create();
    void Destroy();
    // Resets the device with the parameters it was made with.
    HRESULT Reset() { return device->Reset(&presentation); }

    // The device has no depth buffer of its own: makes one of the back buffer's size and sets
    // it with the back buffer. NULL when it cannot be made; the caller releases it.
    IDirect3DSurface8* AttachDepthBuffer(D3DFORMAT format);
    // Clears to black and sets the state for unlit, untextured or textured quads.
    void BeginFrame();
    void EndFrame();
    // The back buffer's pixel as 0x00RRGGBB; 0xFFFFFFFF outside it or when it cannot be read.
    DWORD ReadPixel(UINT x, UINT y);
};

// A suite whose tests share one device, made once for the suite.
class DeviceSuite : public ::testing::Test {
protected:
    static TestDevice display;

    static void SetUpTestSuite() { ASSERT_TRUE(display.Create()) << "no Direct3D 8 device"; }
    static void TearDownTestSuite() { display.Destroy(); }
    void SetUp() override { ASSERT_NE(nullptr, display.device); }
};
