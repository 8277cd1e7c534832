// The program's entry point: the one application object starts and runs the requested mode.
#include <windows.h>

#include "scene/SceneApp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    g_App.Create(instance);
    g_App.Run();
    return 0;
}
