#pragma once
// The product class of the screensaver: the night town. It derives from SaverApp and fills
// every hook but DrawLoadingScreen with the scene, its music and its own option "UPS".
//
// Where the work is done:
//   SceneApp.cpp         construction, InitApp, the "UPS" option and its dialog hooks
//   SceneSound.cpp       InitSound, ShutdownSound: the music resource and the media archive;
//                        what starts and stops is decided in SceneSoundSteps (platform-free)
//   SceneDevice.cpp      InitD3DDevice (states, material, light, projection, water quality),
//                        the default-pool objects around a device reset
//   SceneLoad.cpp        LoadScene, LoadTextures
//   SceneUpdate.cpp      UpdateFrame, StartShot, NextShot: the device side of a frame; the
//                        frame itself is SceneFrame.cpp and shots/ShotRun.cpp (platform-free)
//   SceneRender.cpp      Render, RenderScene, RenderReflection, SnapshotRender

#include "frame/SaverApp.h"
#include "render/ResourceHandle.h"
#include "sound/SoundSys.h"

class SceneApp : public SaverApp {
public:
    SceneApp();

    void InitApp() override;
    void ReadExtraSettings() override;
    void WriteExtraSettings() override;
    void ResetExtraSettings() override;
    void InitExtraDialogControls(HWND dialog) override;
    INT_PTR ExtraDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefaultWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void InitSound() override;
    void ShutdownSound() override;
    void CheckDeviceCaps() override;
    HRESULT InitD3DDevice(IDirect3DDevice8* device) override;
    HRESULT LoadScene(IDirect3DDevice8* device) override;
    HRESULT LoadTextures(IDirect3DDevice8* device) override;
    HRESULT UpdateFrame(IDirect3DDevice8* device, float elapsedMs) override;
    HRESULT Render(IDirect3DDevice8* device) override;
    HRESULT ReleaseScene() override;
    void ReleaseDefaultPoolObjects() override;

    void RenderScene(IDirect3DDevice8* device);
    void RenderReflection(IDirect3DDevice8* device);
    // Draws the scene into the fader's texture; false when the target could not be used.
    bool SnapshotRender(IDirect3DDevice8* device);
    void StartShot();
    void NextShot(IDirect3DDevice8* device);

    uint8_t ups;              // "UPS": 1 on, 0 off; nothing in the scene reads it
    ResourceHandle spareHandle;
    TextureRef spareTexture;
    ResourceHandle musicStream;
    SoundSys sound;
};

// The one application object.
extern SceneApp g_App;
