// The product's constants, its own "UPS" option with the dialog hooks, and the hooks the
// scene leaves as the frame has them.
#include "scene/SceneApp.h"

#include "frame/config/SaverSettings.h"
#include "scene/SceneDevicePool.h"
#include "scene/UpsOption.h"

namespace {

const char kProductKey[] = "Software\\Korvedan Studio\\Vastrel 3D Screensaver";
const char kUpsValue[] = "UPS";
constexpr int kUpsCheckBox = 1112; // not in the configuration dialog: only the registry sets it

// The clock and FPS layout, fractions of the viewport: glyph height and width, advance,
// clock x and y, FPS x and y.
constexpr float kHudLayout[] = {0.06375f, 0.047f, 0.79f, 0.69f, 0.92f, 0.01f, 0.01f};
static_assert(sizeof kHudLayout / sizeof kHudLayout[0] <= kHudLayoutCount, "layout fits the frame's table");

HKEY OpenProductKey(REGSAM access)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kProductKey, 0, nullptr, 0, access, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

} // namespace

SceneApp::SceneApp() : ups(0), spareHandle(), spareTexture(), musicStream(), sound() {}

void SceneApp::InitApp()
{
    glyphColour[0] = glyphColour[1] = glyphColour[2] = 255;
    for (size_t i = 0; i < sizeof kHudLayout / sizeof kHudLayout[0]; ++i) hudLayout[i] = kHudLayout[i];
    sfxAvailable = 0;
    debugWindowed = 0;
    loggingEnabled = 0;
    ups = g_UpsDefault;
}

void SceneApp::ReadExtraSettings()
{
    HKEY key = OpenProductKey(KEY_READ);
    if (key == nullptr) return;
    DWORD stored = 0, size = sizeof stored;
    RegQueryValueExA(key, kUpsValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&stored), &size);
    ups = UpsFromStoredValue(stored, ups);
    RegCloseKey(key);
}

void SceneApp::WriteExtraSettings()
{
    HKEY key = OpenProductKey(KEY_WRITE);
    if (key == nullptr) return;
    const DWORD stored = UpsToStoredValue(ups);
    RegSetValueExA(key, kUpsValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored), sizeof stored);
    RegFlushKey(key);
    RegCloseKey(key);
}

void SceneApp::ResetExtraSettings() { ups = g_UpsDefault; }

void SceneApp::InitExtraDialogControls(HWND dialog)
{
    HWND item = GetDlgItem(dialog, kUpsCheckBox);
    SendMessageA(item, BM_SETCHECK, ups, 0);
    EnableWindow(item, TRUE);
}

INT_PTR SceneApp::ExtraDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && LOWORD(wParam) == kUpsCheckBox) {
        ups = ups == 0 ? 1 : 0;
        SendMessageA(GetDlgItem(dialog, kUpsCheckBox), BM_SETCHECK, ups, 0);
    }
    return 0; // never counts as handled
}

LRESULT SceneApp::DefaultWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The scene's capability choices are made with the device, in InitD3DDevice.
void SceneApp::CheckDeviceCaps() {}

// Textures went with the texture table; the default-pool objects go with the device.
HRESULT SceneApp::ReleaseScene()
{
    ReleaseSceneDefaultPool();
    return 0;
}

void SceneApp::ReleaseDefaultPoolObjects() { ReleaseSceneDefaultPool(); }

SceneApp g_App;
