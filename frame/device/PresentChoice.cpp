/*
 * Picks the back buffer by the first rule that fits, windowed before desktop before chosen mode,
 * and picks vertex processing from two capability values. It makes no Direct3D calls, so the
 * caller must gather sizes and modes first.
 */
#include "frame/device/PresentChoice.h"

BackBufferChoice ChooseBackBuffer(const BackBufferRequest& request)
{
    // Zeroed, so the full-screen branches return windowed as 0 without setting it.
    BackBufferChoice choice{};
    if (request.debugWindowed || request.testWindow) {
        choice.width = request.clientWidth;
        choice.height = request.clientHeight;
        choice.format = request.desktopKnown ? request.desktop.format : request.chosen.format;
        choice.backBufferCount = request.debugWindowed ? 0 : 1;
        choice.windowed = 1;
        return choice;
    }
    if (request.useDesktopSettings) {
        choice.width = request.desktop.width;
        choice.height = request.desktop.height;
        choice.format = request.desktop.format == kFormatR8G8B8 ? kFormatR5G6B5 : request.desktop.format;
        choice.backBufferCount = 1;
        return choice;
    }
    choice.width = request.chosen.width;
    choice.height = request.chosen.height;
    choice.format = request.chosen.format;
    choice.backBufferCount = 1;
    return choice;
}

bool UseHardwareVertexProcessing(uint32_t devCaps, uint32_t vertexShaderVersion)
{
    // Versions compare as plain numbers: 1.1 is 0xFFFE0101 and passes.
    return (devCaps & kDevCapsTlVertexSystemMemory) != 0 && vertexShaderVersion >= kVertexShaderVersion10;
}
