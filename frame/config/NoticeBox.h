// The seam through which the frame's texts and log show what the user must see. On Windows it is
// a message box with no owner and an OK button (ShowNoticeBox, NoticeBoxWin.h); tests record the
// calls instead, so no test ever waits for a box to be closed. A null function shows nothing.
#pragma once

using NoticeBoxFunction = void (*)(const char* text, const char* caption);
