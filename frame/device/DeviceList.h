#pragma once
// The Direct3D object and the list of every adapter's HAL device: its usable display
// modes, depth formats and multisample types, and the current video choice that the
// frame, the configuration dialog and the product read from the head fields.

#include <windows.h>
#include <d3d8.h>

#include "frame/device/VideoModes.h"

class LogFile;

constexpr int kMaxAdapters = 10;

// The HAL device of one adapter.
struct AdapterDevice {
    D3DCAPS8 caps;
    int modeCount;
    VideoMode modes[kMaxListedModes];  // sorted by width, then height
    int currentMode;
    int windowed;                      // 0; only the text-file routines change it
    D3DMULTISAMPLE_TYPE multisampleType;
    int multisampleOk[kMultisampleEntries];
    D3DFORMAT depthFormat;
    int d16Ok, d24x8Ok, d32Ok;
};

struct AdapterEntry {
    D3DADAPTER_IDENTIFIER8 identifier;
    AdapterDevice device;
};

// Creates the Direct3D object; the library entry point by default, a fake in tests.
typedef IDirect3D8*(WINAPI* Direct3DCreateFunction)(UINT sdkVersion);

// Shows the "Error!" box; MessageBoxA by default, a recorder in tests.
typedef int(WINAPI* ErrorBoxFunction)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

class DeviceList {
public:
    DeviceList();

    // Makes the Direct3D object and lists the adapters: 0, or the error code after
    // ReportError showed it (the object is released again when no adapter is usable).
    HRESULT CreateD3D();
    // 0, or 0x82000003 when no adapter offers a usable mode.
    HRESULT Enumerate();
    // Fills the antialiasing (1047) and video-mode (1011) combo boxes of the dialog.
    void InitVideoModeControls(HWND dialog);
    // Logs and shows the code's text; returns the code unchanged.
    HRESULT ReportError(HRESULT code);
    // Copies the current adapter's choice into the head fields.
    void UpdateCurrentSettings();
    // Chooses a mode and a multisample type of the current adapter; a request the
    // adapter does not offer keeps the previous choice.
    void SelectMode(unsigned width, unsigned height, int bits, int multisampleType);

    // Text-file form of the video choice ("game.txt", "game.ini").
    void WriteGameTxt();
    void ApplyDefaultVideoSettings();
    void ReadGameIni();

    AdapterDevice& CurrentDevice() { return adapters[currentAdapter].device; }

    // ---- Fields, in this order ----------------------------------------------------
    unsigned width, height;            // the chosen mode's size (copy)
    D3DFORMAT format;                  // the chosen mode's format (copy)
    D3DFORMAT depthFormat;             // copy
    D3DMULTISAMPLE_TYPE multisampleType; // copy
    int windowed;                      // copy
    AdapterEntry adapters[kMaxAdapters];
    int adapterCount;
    int currentAdapter;
    IDirect3D8* d3d;
    LogFile* log;                      // set by the application's constructor

    Direct3DCreateFunction createDirect3D;
    ErrorBoxFunction errorBox;

private:
    void Log(const char* text);
    bool ListAdapter(UINT adapter, AdapterEntry& entry);
};

// The combo boxes of the configuration dialog that InitVideoModeControls fills.
constexpr int kAntialiasingCombo = 1047;
constexpr int kVideoModeCombo = 1011;
