#include "scene/SceneApp.h"

// Placeholder bodies: the base frame's behaviour until the scene's hooks are written.
SceneApp::SceneApp() {}
void SceneApp::InitApp() { SaverApp::InitApp(); }
void SceneApp::ReadExtraSettings() { SaverApp::ReadExtraSettings(); }
void SceneApp::WriteExtraSettings() { SaverApp::WriteExtraSettings(); }
void SceneApp::ResetExtraSettings() { SaverApp::ResetExtraSettings(); }
void SceneApp::InitExtraDialogControls(HWND dialog) { SaverApp::InitExtraDialogControls(dialog); }
INT_PTR SceneApp::ExtraDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return SaverApp::ExtraDialogProc(dialog, message, wParam, lParam);
}
LRESULT SceneApp::DefaultWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return SaverApp::DefaultWindowProc(hwnd, message, wParam, lParam);
}
void SceneApp::InitSound() { SaverApp::InitSound(); }
void SceneApp::ShutdownSound() { SaverApp::ShutdownSound(); }
void SceneApp::CheckDeviceCaps() { SaverApp::CheckDeviceCaps(); }
HRESULT SceneApp::InitD3DDevice(IDirect3DDevice8* device) { return SaverApp::InitD3DDevice(device); }
HRESULT SceneApp::LoadScene(IDirect3DDevice8* device) { return SaverApp::LoadScene(device); }
HRESULT SceneApp::LoadTextures(IDirect3DDevice8* device) { return SaverApp::LoadTextures(device); }
HRESULT SceneApp::UpdateFrame(IDirect3DDevice8* device, float elapsedMs) { return SaverApp::UpdateFrame(device, elapsedMs); }
HRESULT SceneApp::Render(IDirect3DDevice8* device) { return SaverApp::Render(device); }
HRESULT SceneApp::ReleaseScene() { return SaverApp::ReleaseScene(); }
void SceneApp::ReleaseDefaultPoolObjects() { SaverApp::ReleaseDefaultPoolObjects(); }

SceneApp g_App;
