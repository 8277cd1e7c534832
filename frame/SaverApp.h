#pragma once
// The application base class of the screensaver. One object of a product class derived
// from it exists for the whole process (g_App). The frame owns start-up, the modes, the
// windows and the rules that end the saver, the main loop and the device; the product
// adds its scene, sound and options by overriding the virtual hooks, and the frame calls
// the product only through them.
//
// Where the work is done:
//   SaverAppStartup.cpp   constructor, Create, ParseCommandLine, Run
//   SaverWindows.cpp      monitors, window class, the three window layouts
//   SaverWindowProc.cpp   window procedure, end rules, TryClose, Close
//   SaverPassword.cpp     Windows 9x password check and password change
//   SaverMainLoop.cpp     RunSaver, FrameStep, release operations, base UpdateFrame/Render
//   SaverAppHooks.cpp     the base bodies of the hooks that do nothing
//   StartupChecks.cpp     the single-instance test and the preview pump
//   SaverSettingsStore.cpp  ReadSettings / WriteSettings over the registry
//   device/, hud/         CreateDevice, InitD3DDevice, DrawLoadingScreen,
//                         LoadDigitTextures, DrawHud
//   dialogs/              the configuration and About dialogs

#include <windows.h>
#include <d3d8.h>

#include <cstdint>

#include "frame/SaverMode.h"
#include "frame/config/LogFile.h"
#include "frame/config/SaverSettings.h"
#include "frame/device/DeviceList.h"
#include "frame/device/ResetThrottle.h"
#include "render/RenderRecords.h"
#include "render/ResourceHandle.h"

// One display device of the desktop.
struct MonitorEntry {
    char adapterName[128];  // the adapter's DeviceString
    char monitorName[128];  // the first monitor on that adapter, empty when none
    HMONITOR monitor;       // NULL when the adapter is not part of the desktop
    RECT desktopRect;       // the adapter's area on the virtual desktop
    HWND window;            // the full-screen saver window made on it, NULL when none
};

// VerifyScreenSavePwd of PASSWORD.CPL: nonzero when the user typed the right password.
typedef BOOL(WINAPI* VerifyScreenSavePwdProc)(HWND);

// Results of CreateDevice.
constexpr int kCreateDeviceOk = 0;
constexpr int kCreateDeviceNoDesktopMode = 1;
constexpr int kCreateDeviceNoDevice = 2;

class SaverApp {
public:
    SaverApp();
    // Not virtual: the one object is a static of the product class, never deleted
    // through a base pointer, and the hook slots below stay the whole virtual table.
    ~SaverApp();

    SaverApp(const SaverApp&) = delete;
    SaverApp& operator=(const SaverApp&) = delete;

    // ---- Virtual hooks, in slot order ----------------------------------------
    virtual void InitApp();                                                     // 0
    virtual void ReadExtraSettings();                                           // 1
    virtual void WriteExtraSettings();                                          // 2
    virtual void ResetExtraSettings();                                          // 3
    virtual void InitExtraDialogControls(HWND dialog);                          // 4
    virtual INT_PTR ExtraDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam); // 5
    virtual LRESULT DefaultWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam); // 6
    virtual void InitSound();                                                   // 7
    virtual void ShutdownSound();                                               // 8
    virtual void CheckDeviceCaps();                                             // 9
    virtual HRESULT InitD3DDevice(IDirect3DDevice8* device);                    // 10
    virtual HRESULT DrawLoadingScreen(IDirect3DDevice8* device);                // 11
    virtual HRESULT LoadScene(IDirect3DDevice8* device);                        // 12
    virtual HRESULT LoadTextures(IDirect3DDevice8* device);                     // 13
    virtual HRESULT UpdateFrame(IDirect3DDevice8* device, float elapsedMs);     // 14
    virtual HRESULT Render(IDirect3DDevice8* device);                           // 15
    virtual HRESULT ReleaseScene();                                             // 16
    // Before a device Reset: the product releases what it holds in the default pool
    // (render targets and their depth surfaces), which a Reset refuses to keep; it makes
    // them again in InitD3DDevice, which follows a successful Reset. Base: nothing.
    virtual void ReleaseDefaultPoolObjects();                                   // 17

    // ---- Start-up and modes ----------------------------------------------------
    // Loads the texts, parses the command line, makes the Direct3D object, checks for
    // another instance, lists the monitors and makes the windows. Success shows in ready.
    void Create(HINSTANCE moduleInstance);
    // Mode of the command line; sets parentWindow from the number after A, C or P.
    int ParseCommandLine(const char* commandLine);
    // Runs the mode Create prepared; always 0.
    int Run();

    // ---- Windows, monitors and the end rules -----------------------------------
    void ListMonitors();
    HRESULT CreateSaverWindow();
    static LRESULT CALLBACK StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // 1 when the saver was closed, 0 when it keeps running (wrong password, other mode).
    int TryClose();
    void Close();

    // ---- Windows 9x password ----------------------------------------------------
    void LoadPasswordCheck();
    void ChangePassword();

    // ---- Main loop and frame step -------------------------------------------------
    int RunSaver();
    HRESULT FrameStep();
    void RestoreDevice();
    HRESULT ReleaseTextures();
    HRESULT ReleaseDevice();

    // ---- Device, loading screen and overlay (device/ and hud/) -------------------
    // kCreateDeviceOk, kCreateDeviceNoDesktopMode or kCreateDeviceNoDevice.
    int CreateDevice(HWND window);
    HRESULT LoadDigitTextures(IDirect3DDevice8* device);
    HRESULT DrawHud(IDirect3DDevice8* device);

    // ---- Settings in the registry ------------------------------------------------
    void ReadSettings(SaverSettings* record);
    void WriteSettings(const SaverSettings* record);

    // ---- Configuration and About dialogs ------------------------------------------
    INT_PTR ShowConfigDialog();
    static INT_PTR CALLBACK StaticConfigDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR ConfigDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void InitDialogControls(HWND dialog);
    void ShowAboutDialog();
    static INT_PTR CALLBACK StaticAboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    // ---- Fields, in this order ----------------------------------------------------
    uint8_t quit;                 // the main loop stops when set
    uint8_t debugWindowed;        // development switch: windowed 800x600 device
    uint8_t ready;                // start-up succeeded; Run does nothing while 0
    HWND parentWindow;            // window handle of the command line (A, C, P)
    int mode;                     // the SaverMode
    HINSTANCE instance;           // module instance given to WinMain
    HWND mainWindow;              // preview child, first full-screen window, test window or dialog
    MonitorEntry monitors[kMaxMonitors];
    int monitorCount;
    HMODULE passwordLibrary;      // PASSWORD.CPL while loaded
    int previewPump;              // 1 while Create pumps the preview window's messages
    int win9x;                    // 1 on Windows 9x, set by RunSaver
    VerifyScreenSavePwdProc verifyPassword;
    SaverSettings settings;       // the live settings
    int sfxAvailable;             // the product has sound effects
    DeviceList deviceList;        // adapters, modes, current choice, IDirect3D8 object
    IDirect3DDevice8* device;
    uint8_t glyphColour[3];       // red, green, blue of the clock and FPS glyphs
    TextureRef digits[kDigitGlyphCount]; // 0-9, ':', '.', 'A', 'M', 'P'
    ResourceHandle hudQuad;       // 4-vertex screen quad of the loading screen and overlay
    float hudLayout[kHudLayoutCount];
    int presentParity;            // 1 when the surface the system's dialogs draw on is in front
    int fps;                      // frames of the last whole second
    int frameCount;               // frames since the last FPS timer tick
    // timeGetTime of the last frame step, kept as the counter's own 32-bit value: a float
    // loses whole milliseconds after a few hours of uptime and motion would stutter.
    uint32_t lastFrameTime;
    HBITMAP previewLogo;          // bitmap 432, loaded for the preview
    int mouseTolerance;           // mouse moves still tolerated before the saver ends
    D3DPRESENT_PARAMETERS presentParams; // reused for every Reset
    uint8_t loggingEnabled;       // copied into the log at start-up
    LogFile log;
    // Set while the main loop runs: input that arrives while data loads (a message box of
    // a loader may be open) must not release the device under the loaders.
    uint8_t mainLoopRunning;
    // Paces Reset attempts of a lost device: a Reset that keeps failing is retried at an
    // interval and logged once, not on every pass of the loop.
    ResetThrottle resetThrottle;
};

// The object being built; the static window and dialog procedures reach it through this,
// so the frame never names the product's global.
extern SaverApp* g_CurrentApp;
