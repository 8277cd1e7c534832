// The text-file form of the video choice: "game.txt" written, "game.ini" read.
#include "frame/device/DeviceList.h"

#include "frame/device/VideoChoiceText.h"

// Writes the head fields, not the device entry, so UpdateCurrentSettings must have run after the
// last change. A failed write is ignored and the choice in memory stays valid.
void DeviceList::WriteGameTxt()
{
    const GameTxtValues values{windowed, width, height, ModeBitCount(static_cast<FormatCode>(format)),
                               static_cast<FormatCode>(depthFormat), static_cast<int>(multisampleType)};
    WriteGameTxtFile("game.txt", values);
}

// Prefers full screen, two samples, D24X8 and 800x600 at 32 bits. Each is taken only if the
// adapter offers it; otherwise the present value stays, so the result remains usable.
void DeviceList::ApplyDefaultVideoSettings()
{
    if (adapterCount == 0) return;
    AdapterDevice& device = CurrentDevice();
    device.windowed = 0;
    const int twoSamples = FindSupportedMultisampleEntry(2, device.multisampleOk);
    if (twoSamples >= 0) device.multisampleType = static_cast<D3DMULTISAMPLE_TYPE>(2);
    if (device.d24x8Ok) device.depthFormat = D3DFMT_D24X8;
    const int mode = FindVideoMode(device.modes, device.modeCount, 800, 600, 32);
    if (mode >= 0) device.currentMode = mode;
    // Must come before WriteGameTxt, which would otherwise save the previous copies.
    UpdateCurrentSettings();
    WriteGameTxt();
}

// The file's values are requests, and each is applied only when present and supported. Defaults
// are used only when the file cannot be read; a readable file with no usable keys keeps the
// current choice.
void DeviceList::ReadGameIni()
{
    GameIniValues values{};
    if (!ReadGameIniFile("game.ini", values)) {
        ApplyDefaultVideoSettings();
        return;
    }
    if (adapterCount == 0) return;
    AdapterDevice& device = CurrentDevice();
    // Only 0 and 1 count; FullScreen=2 leaves the window setting as it was.
    if (values.hasFullScreen && values.fullScreen == 1) device.windowed = 0;
    if (values.hasFullScreen && values.fullScreen == 0) device.windowed = 1;
    if (values.hasMultisampleType) {
        const int entry = FindSupportedMultisampleEntry(values.multisampleType, device.multisampleOk);
        if (entry >= 0) device.multisampleType = static_cast<D3DMULTISAMPLE_TYPE>(MultisampleTypeOfEntry(entry));
    }
    // The depth is read as a format number (game.txt writes it as a bit count).
    if (values.hasDepthFormat) {
        if (values.depthFormat == D3DFMT_D16 && device.d16Ok) device.depthFormat = D3DFMT_D16;
        if (values.depthFormat == D3DFMT_D24X8 && device.d24x8Ok) device.depthFormat = D3DFMT_D24X8;
        if (values.depthFormat == D3DFMT_D32 && device.d32Ok) device.depthFormat = D3DFMT_D32;
    }
    // A mode is searched only with all three values, so a file without BitCount keeps the current
    // size as well.
    if (values.hasWidth && values.hasHeight && values.hasBitCount) {
        const int mode = FindVideoMode(device.modes, device.modeCount, static_cast<uint32_t>(values.width),
                                       static_cast<uint32_t>(values.height), values.bitCount);
        if (mode >= 0) device.currentMode = mode;
    }
    UpdateCurrentSettings();
}
