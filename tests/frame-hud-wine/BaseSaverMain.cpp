// The frame alone, with no product: the hooks keep their base bodies (beside the test
// seams below), so the saver clears to blue and draws the clock and FPS overlay. The screen tests run this program.
// With VASTREL_TEST_HOLD naming a file, loading waits (at most 20 s) until that file
// exists, so a test can look at the loading screen for as long as it needs. Once a
// second it prints the frame rate ("fps=N") for the speed bench. With
// VASTREL_TEST_DEFAULT_POOL set, the device holds a default-pool render target, as a
// product's reflection does: "release" gives it up before each Reset, "keep" never does
// (every Reset then fails); each Reset attempt prints "reset attempt".
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "frame/SaverApp.h"

namespace {

// The value of VASTREL_TEST_DEFAULT_POOL, empty when unset.
void DefaultPoolMode(char* mode, DWORD capacity)
{
    const DWORD length = GetEnvironmentVariableA("VASTREL_TEST_DEFAULT_POOL", mode, capacity);
    if (length == 0 || length >= capacity) mode[0] = '\0';
}

class BaseSaver : public SaverApp {
public:
    HRESULT InitD3DDevice(IDirect3DDevice8* device) override
    {
        SaverApp::InitD3DDevice(device);
        char poolMode[16];
        DefaultPoolMode(poolMode, sizeof poolMode);
        if (poolMode[0] != '\0' && renderTarget == nullptr) {
            device->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, presentParams.BackBufferFormat, D3DPOOL_DEFAULT,
                                  &renderTarget);
        }
        return 0;
    }

    void ReleaseDefaultPoolObjects() override
    {
        printf("reset attempt\n");
        fflush(stdout);
        char poolMode[16];
        DefaultPoolMode(poolMode, sizeof poolMode);
        if (strcmp(poolMode, "keep") == 0 || renderTarget == nullptr) return;
        renderTarget->Release();
        renderTarget = nullptr;
    }

    HRESULT LoadScene(IDirect3DDevice8*) override
    {
        char hold[MAX_PATH];
        const DWORD length = GetEnvironmentVariableA("VASTREL_TEST_HOLD", hold, sizeof hold);
        if (length == 0 || length >= sizeof hold) return 0;
        for (int waited = 0; waited < 2000 && GetFileAttributesA(hold) == INVALID_FILE_ATTRIBUTES; ++waited) Sleep(10);
        return 0;
    }

    HRESULT Render(IDirect3DDevice8* device) override
    {
        SaverApp::Render(device);
        const DWORD now = GetTickCount();
        if (now - lastPrint >= 1000) {
            printf("fps=%d\n", fps);
            fflush(stdout);  // stdout of a GUI program is fully buffered
            lastPrint = now;
        }
        return 0;
    }

private:
    DWORD lastPrint = 0;
    IDirect3DTexture8* renderTarget = nullptr;
};

BaseSaver g_BaseSaver;

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    g_BaseSaver.Create(instance);
    g_BaseSaver.Run();
    return 0;
}
