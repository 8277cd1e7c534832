// The Windows side of the notice seam: a message box with no owner and an OK button.
#pragma once

void ShowNoticeBox(const char* text, const char* caption);
