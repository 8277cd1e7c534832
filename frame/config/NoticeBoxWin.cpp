/*
 * Shows a modal box, so the caller waits until it is closed.
 */
#include "frame/config/NoticeBoxWin.h"

#include <windows.h>

void ShowNoticeBox(const char* text, const char* caption)
{
    MessageBoxA(nullptr, text, caption, MB_OK);
}
