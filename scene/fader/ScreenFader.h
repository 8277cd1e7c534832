#pragma once
// A full-screen overlay whose alpha runs between 0 and 255 at a given speed. At every cut the
// last picture of the ending shot, drawn into the fader's 1024 x 1024 texture, fades out over
// the new shot; every frame the reflection pass uses the same object, dark blue and without
// its texture, to darken the mirrored town.
//
// ScreenFader.cpp: the alpha rules and the quad colours (platform-free);
// ScreenFaderDevice.cpp: the device objects and Render (Windows).

#include <cstdint>

#include "d3dx/D3dBase.h"
#include "render/ResourceHandle.h"

struct IDirect3DDevice8;
struct IDirect3DTexture8;
struct IDirect3DSurface8;

constexpr int kFaderTextureSize = 1024;

class ScreenFader {
public:
    ScreenFader();

    int Restart();
    int Update(float dt);
    // The cross-fade's look: white, over the snapshot in texture. Set at every cut, so a cut
    // fades the last picture even when no reflection pass (whose darkening borrows the
    // colour and the texture use) has run.
    void UseSnapshot();
    // The colours of the two passes: the dimming pass (alpha over white) and the colour pass.
    D3DCOLOR DimColour() const;
    D3DCOLOR OverlayColour() const;

    // Creates what is missing of texture, depth and quad; a failed create leaves NULL (the
    // fade and the darkening pass are then skipped). The formats are those the device really
    // got (its back buffer and depth buffer); size is not used, the texture is always 1024.
    HRESULT CreateDeviceObjects(IDirect3DDevice8* device, D3DFORMAT format, D3DFORMAT depthFormat, int size);
    // Releases texture and depth when not NULL (before a device Reset, and safe to repeat).
    void ReleaseDeviceObjects();
    void Render(IDirect3DDevice8* device);

    float alpha;
    float speed;
    int rising;
    ResourceHandle quad;
    IDirect3DTexture8* texture;
    IDirect3DSurface8* depth;
    uint8_t red, green, blue;
    uint8_t useTexture;
};

extern ScreenFader g_ScreenFader;
