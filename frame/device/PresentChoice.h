#pragma once
// Platform-free choice of the back buffer the device is created with.

#include <cstdint>

#include "frame/device/VideoModes.h"

struct BackBufferRequest {
    bool debugWindowed;       // development switch: windowed in the window given
    bool testWindow;          // the captioned test window: render inside it
    bool useDesktopSettings;  // full screen in the desktop's own mode
    bool desktopKnown;        // adapter 0's desktop mode could be read
    VideoMode desktop;        // adapter 0's desktop mode
    uint32_t clientWidth;     // client size of the device window
    uint32_t clientHeight;
    VideoMode chosen;         // the device list's current mode
};

struct BackBufferChoice {
    uint32_t width;
    uint32_t height;
    FormatCode format;
    int backBufferCount;
    int windowed;
};

// Windowed modes (debug, test window) take the window's client size and the desktop's
// format; desktop settings take adapter 0's desktop mode, a 24-bit desktop as R5G6B5;
// otherwise the chosen mode. A windowed device whose desktop mode is unknown uses the
// chosen mode's format.
BackBufferChoice ChooseBackBuffer(const BackBufferRequest& request);

constexpr uint32_t kDevCapsTlVertexSystemMemory = 0x40;
constexpr uint32_t kVertexShaderVersion10 = 0xFFFE0100;

// Hardware vertex processing needs system-memory TL vertices and vertex shader 1.0 or later.
bool UseHardwareVertexProcessing(uint32_t devCaps, uint32_t vertexShaderVersion);

// The fixed safe-mode attempt after the first creation failed.
constexpr uint32_t kSafeModeWidth = 640;
constexpr uint32_t kSafeModeHeight = 480;
