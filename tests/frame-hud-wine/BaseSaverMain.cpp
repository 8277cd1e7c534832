// The frame alone, with no product: every hook keeps its base body, so the saver clears
// to blue and draws the clock and FPS overlay. The screen tests run this program.
// With VASTREL_TEST_HOLD naming a file, loading waits (at most 20 s) until that file
// exists, so a test can look at the loading screen for as long as it needs. Once a
// second it prints the frame rate ("fps=N") for the speed bench.
#include <windows.h>

#include <cstdio>

#include "frame/SaverApp.h"

namespace {

class BaseSaver : public SaverApp {
public:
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
};

BaseSaver g_BaseSaver;

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    g_BaseSaver.Create(instance);
    g_BaseSaver.Run();
    return 0;
}
