// Construction, start-up and the dispatch by mode.
#include "frame/SaverApp.h"

#include <commctrl.h>

#include <cstdio>

#include "frame/CommandLine.h"
#include "frame/StartupChecks.h"
#include "frame/config/CaptionTable.h"
#include "frame/config/CaptionTableResource.h"
#include "frame/config/DefaultSettingsResource.h"
#include "frame/config/NoticeBoxWin.h"

SaverApp* g_CurrentApp = nullptr;

namespace {

const float kBaseHudLayout[kHudLayoutCount] = {0.048f, 0.037f, 1.0f, 0.7f, 0.92f, 0.01f, 0.01f};

const char* LogNameForMode(int mode)
{
    switch (mode) {
    case ModePreview:
    case ModeTestWindow:
    case ModeFullScreen:
        return "Saver_Log.txt";
    case ModeConfig:
        return "Config_Log.txt";
    default:
        return nullptr;
    }
}

// The product ships with the log off; tests and support switch it on with
// VASTREL_SAVER_LOG=1 in the environment instead of a special build.
bool LogRequestedByEnvironment()
{
    char value[4];
    const DWORD length = GetEnvironmentVariableA("VASTREL_SAVER_LOG", value, sizeof value);
    return length == 1 && value[0] == '1';
}

// One line with the settings the saver runs with, after the registry was read.
void LogSettings(LogFile& log, const SaverSettings& s)
{
    char line[256];
    snprintf(line, sizeof line,
             "Settings: ShowFPS=%d ExitOnMouseMove=%d ShowTime=%d Music=%d SFX=%d MusicVolume=%d "
             "Width=%d Height=%d BitCount=%d FSAA=%d UseDesktopSettings=%d DigClock_24H=%d GmCntrl=%d",
             s.ShowFPS, s.ExitOnMouseMove, s.ShowTime, s.Music, s.SFX, s.MusicVolume, s.Width, s.Height,
             s.BitCount, s.FSAA, s.UseDesktopSettings, s.DigClock_24H, s.GmCntrl);
    log.Write(line);
}

bool ModeHasSaverWindow(int mode)
{
    return mode == ModePreview || mode == ModeTestWindow || mode == ModeFullScreen;
}

} // namespace

// Members not set here start at zero: the one object lives in static storage.
SaverApp::SaverApp() : log(ShowNoticeBox)
{
    LoadDefSettings();
    ApplyDefSettings();
    SaverApp::ResetExtraSettings(); // the product's override cannot run yet
    settings = g_DefaultSettings;

    debugWindowed = 0;
    g_CurrentApp = this;
    previewLogo = nullptr;
    mouseTolerance = kMouseMovesTolerated;
    device = nullptr;
    glyphColour[0] = glyphColour[1] = glyphColour[2] = 255;
    for (int i = 0; i < kHudLayoutCount; ++i) hudLayout[i] = kBaseHudLayout[i];
    presentParity = 1;
    deviceList.log = &log;
    loggingEnabled = 0;
    sfxAvailable = 1;
}

SaverApp::~SaverApp() = default;

int SaverApp::ParseCommandLine(const char* commandLine)
{
    const CommandLineChoice choice = ParseSaverCommandLine(commandLine);
    parentWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(choice.parentWindow));
    return choice.mode;
}

void SaverApp::Create(HINSTANCE moduleInstance)
{
    LoadCaptionTable();
    InitApp();
    if (LogRequestedByEnvironment()) loggingEnabled = 1;
    InitCommonControls();
    instance = moduleInstance;
    mode = ParseCommandLine(GetCommandLineA());
    if (debugWindowed) mode = ModeFullScreen;

    // A second instance gives up before it opens the log: opening truncates the file,
    // and the running instance's log would be lost.
    if (AnotherInstanceRuns(g_CaptionTable.configTitle)) {
        ready = 0;
        return;
    }

    log.enabled = loggingEnabled;
    if (const char* logName = LogNameForMode(mode)) log.Open(logName);

    ready = deviceList.CreateD3D() == 0 ? 1 : 0;
    if (!ready) return;

    CheckDeviceCaps();
    ListMonitors();
    if (!ModeHasSaverWindow(mode)) return;

    if (FAILED(CreateSaverWindow())) log.Write("Cannot create Saver Window!");
    log.Write("Create Saver Window complete");
    if (mode != ModePreview) return;

    // Give the preview half a second to paint before the settings are read: the window
    // answers WM_USER with timer 1 and clears previewPump when it fires.
    previewPump = 1;
    PostMessageA(mainWindow, WM_USER, 0, 0);
    PumpWindowMessages(mainWindow, &previewPump);
    previewPump = 0;
}

int SaverApp::Run()
{
    if (!ready) return 0;
    switch (mode) {
    case ModeConfig:
        ShowConfigDialog();
        break;
    case ModeChangePassword:
        ChangePassword();
        break;
    default:
        ReadSettings(&settings);
        ReadExtraSettings();
        LogSettings(log, settings);
        deviceList.SelectMode(settings.Width, settings.Height, settings.BitCount, settings.FSAA);
        settings.Width = static_cast<int32_t>(deviceList.width);
        settings.Height = static_cast<int32_t>(deviceList.height);
        settings.BitCount = deviceList.format == D3DFMT_A8R8G8B8 || deviceList.format == D3DFMT_X8R8G8B8 ? 32 : 16;
        settings.FSAA = static_cast<int32_t>(deviceList.multisampleType);
        RunSaver();
        DestroyWindow(mainWindow);
        break;
    }
    return 0;
}
