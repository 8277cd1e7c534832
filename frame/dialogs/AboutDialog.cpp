// The About box: a picture and seven lines from the UI text table; OK or Esc closes it.
#include "frame/SaverApp.h"

#include "frame/config/CaptionTable.h"
#include "frame/dialogs/DialogIds.h"
#include "resources/ResourceIds.h"

// Runs the modal About box and fills it from the caption table. Windows calls the static
// procedure, which sets the texts on WM_INITDIALOG and then passes each message to the member
// procedure through g_CurrentApp, so that pointer must be set before the box opens. The member
// procedure ends the box, which lets DialogBoxParamA return.
void SaverApp::ShowAboutDialog()
{
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_ABOUT), mainWindow, StaticAboutDialogProc, 0);
}

INT_PTR CALLBACK SaverApp::StaticAboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowTextA(dialog, GetCaption(u"about").c_str());
        SetWindowTextA(GetDlgItem(dialog, IDOK), GetCaption(u"ok").c_str());
        for (int k = 0; k < kAboutLineCount; ++k) {
            // The line controls need consecutive ids: k = 6 addresses control 1125.
            SetWindowTextA(GetDlgItem(dialog, IDC_ABOUT_LINE_FIRST + k), g_CaptionTable.aboutLines[k].c_str());
        }
    }
    return g_CurrentApp->AboutDialogProc(dialog, message, wParam, lParam);
}

INT_PTR SaverApp::AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) return 1;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return 1;
    }
    return 0;
}
