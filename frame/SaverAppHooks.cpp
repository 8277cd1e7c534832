// The base bodies of the hooks that a product overrides and the frame leaves empty.
// The device hooks with real base bodies live with the device code (device/, hud/)
// and the main loop (SaverMainLoop.cpp).
#include "frame/SaverApp.h"

void SaverApp::InitApp() {}
void SaverApp::ReadExtraSettings() {}
void SaverApp::WriteExtraSettings() {}
void SaverApp::ResetExtraSettings() {}
void SaverApp::InitExtraDialogControls(HWND) {}
INT_PTR SaverApp::ExtraDialogProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

LRESULT SaverApp::DefaultWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void SaverApp::InitSound() {}
void SaverApp::ShutdownSound() {}
HRESULT SaverApp::LoadScene(IDirect3DDevice8*) { return 0; }
HRESULT SaverApp::LoadTextures(IDirect3DDevice8*) { return 0; }
HRESULT SaverApp::ReleaseScene() { return 0; }
void SaverApp::ReleaseDefaultPoolObjects() {}
