// The frame alone, with no product: every hook keeps its base body, so the saver clears
// to blue and draws the clock and FPS overlay. The screen tests run this program.
#include <windows.h>

#include "frame/SaverApp.h"

namespace {

class BaseSaver : public SaverApp {};

BaseSaver g_BaseSaver;

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    g_BaseSaver.Create(instance);
    g_BaseSaver.Run();
    return 0;
}
