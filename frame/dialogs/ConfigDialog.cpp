// The configuration dialog: it edits the live settings and stores them on OK.
#include "frame/SaverApp.h"

#include <commctrl.h>
#include <shellapi.h>

#include "frame/config/CaptionTable.h"
#include "frame/config/DefSettings.h"
#include "frame/dialogs/ConfigDialogRules.h"
#include "frame/dialogs/DialogIds.h"
#include "resources/ResourceIds.h"

namespace {

// Connects the configuration dialog's controls to the live settings. On opening, the settings are
// read, the video choice is matched against the device list and the controls are filled. After
// that, scrolls, list choices and clicks change the settings at once, and the rule functions
// report which controls to update. Closing writes the settings only for OK; Cancel leaves the
// stored values alone, while the edited ones remain in memory. Unless a case returns 1 itself, the
// message also goes on to ExtraDialogProc.
void SetCheck(HWND dialog, const CheckMark& mark)
{
    SendDlgItemMessageA(dialog, mark.id, BM_SETCHECK, static_cast<WPARAM>(mark.checked), 0);
}

void SetEnabled(HWND dialog, const ControlEnable& enable)
{
    EnableWindow(GetDlgItem(dialog, enable.id), enable.enabled ? TRUE : FALSE);
}

void SetUpTrackbar(HWND dialog, const TrackbarSetup& bar)
{
    // The range goes before the position because a trackbar limits the position to its current
    // range: with the default of 0 to 100, a gamma of 150 set first would be cut to 100.
    SendDlgItemMessageA(dialog, bar.id, TBM_SETRANGE, TRUE, MAKELPARAM(bar.minimum, bar.maximum));
    SendDlgItemMessageA(dialog, bar.id, TBM_SETPOS, TRUE, bar.position);
    SendDlgItemMessageA(dialog, bar.id, TBM_SETPAGESIZE, 0, bar.pageSize);
}

int TrackbarPosition(HWND dialog, int id)
{
    return static_cast<int>(SendDlgItemMessageA(dialog, id, TBM_GETPOS, 0, 0));
}

void ShowGammaLabel(HWND dialog, int gamma)
{
    SetDlgItemTextA(dialog, IDC_GAMMA_LABEL, FormatPercentCaption(u"gamma_control:", gamma).c_str());
}

void SetConfigDialogCaptions(HWND dialog)
{
    SetWindowTextA(dialog, g_CaptionTable.configTitle.c_str());
    ControlCaption captions[kConfigCaptionCount];
    ConfigDialogCaptions(captions);
    for (const ControlCaption& caption : captions) {
        SetWindowTextA(GetDlgItem(dialog, caption.id), caption.text.c_str());
    }
}

// The device list's choice for the settings' mode, back into the settings and the two lists.
void ChooseVideoMode(SaverApp& app, HWND dialog)
{
    SaverSettings& s = app.settings;
    DeviceList& list = app.deviceList;
    list.SelectMode(static_cast<unsigned>(s.Width), static_cast<unsigned>(s.Height), s.BitCount, s.FSAA);
    // The settings take back what the list ended up with, including the multisample type, so they
    // agree with the list even when it differs from what was asked for.
    TakeOverVideoChoice(s, list.width, list.height, list.format, list.multisampleType, 1);
    list.InitVideoModeControls(dialog);
}

void OpenDialog(SaverApp& app, HWND dialog)
{
    // The dialog becomes the main window, so an About box opened from it has the dialog as its
    // owner.
    app.mainWindow = dialog;
    SetWindowTextA(dialog, g_CaptionTable.configTitle.c_str());
    // Reading comes before everything that shows values: the video choice and the control setup
    // both work from the settings filled here.
    app.ReadSettings(&app.settings);
    app.ResetExtraSettings();
    app.ReadExtraSettings();
    app.log.Write("Read settings from reg complete.");
    ChooseVideoMode(app, dialog);
    app.log.Write("Video mode controls init complete.");
    app.InitExtraDialogControls(dialog);
    app.log.Write("Dialog controls init complete.");
    app.InitDialogControls(dialog);
    app.log.Write("Def Dialog controls init complete.");
    app.log.Write("Create Config Window complete.");
}

// Both positions are read whichever bar sent the message; the request code alone decides which of
// them the settings take. The label is drawn from the stored setting, not from the raw position.
void OnTrackbarScroll(SaverApp& app, HWND dialog, int requestCode)
{
    const ScrollEffect effect =
        ApplyTrackbarScroll(app.settings, requestCode, TrackbarPosition(dialog, IDC_VOLUME_TRACKBAR),
                            TrackbarPosition(dialog, IDC_GAMMA_TRACKBAR));
    if (effect.gammaRead) ShowGammaLabel(dialog, app.settings.GmCntrl);
}

// A choice in one of the two lists. False when the list has no selection.
bool OnListChoice(SaverApp& app, int listId, HWND listWindow)
{
    const LRESULT selection = SendMessageA(listWindow, CB_GETCURSEL, 0, 0);
    if (selection == CB_ERR) return false;
    const LRESULT data = SendMessageA(listWindow, CB_GETITEMDATA, static_cast<WPARAM>(selection), 0);
    DeviceList& list = app.deviceList;
    // Without adapters there is no current device to change, so the choice counts as dealt with.
    if (list.adapterCount == 0) return true;
    AdapterDevice& device = list.CurrentDevice();
    if (listId == IDC_VIDEO_MODE_LIST) {
        // Item data outside the mode list (not set by this dialog) changes nothing.
        if (data < 0 || data >= device.modeCount) return true;
        device.currentMode = static_cast<int>(data);
        list.UpdateCurrentSettings();
        // The last argument of 0 keeps the FSAA setting as it is when only the mode changes.
        TakeOverVideoChoice(app.settings, list.width, list.height, list.format, 0, 0);
    } else if (listId == IDC_ANTIALIASING_LIST) {
        // The item data is a rank among the supported types, not a table entry. With entries 0, 1
        // and 3 supported, rank 2 gives entry 3, which is multisample type 4.
        const int entry = MultisampleEntryOfRank(static_cast<int>(data), device.multisampleOk);
        if (entry < 0) return true;
        device.multisampleType = static_cast<D3DMULTISAMPLE_TYPE>(MultisampleTypeOfEntry(entry));
        list.UpdateCurrentSettings();
        app.settings.FSAA = static_cast<int32_t>(list.multisampleType);
    }
    return true;
}

// Replaces the live settings only; nothing is stored until OK. The default size and depth pass
// through the device list before the controls are filled, so the controls show the mode the list
// settled on.
void RestoreDefaults(SaverApp& app, HWND dialog)
{
    app.ResetExtraSettings();
    app.settings = g_DefaultSettings;
    ChooseVideoMode(app, dialog);
    app.InitExtraDialogControls(dialog);
    app.InitDialogControls(dialog);
}

void CloseDialog(SaverApp& app, HWND dialog, int result)
{
    if (result == IDOK) {
        app.WriteSettings(&app.settings);
        app.WriteExtraSettings();
        app.log.Write("Write settings to reg complete.");
    }
    // The log is closed for either button, so the message about stored settings has to be written
    // before this.
    app.log.Close();
    EndDialog(dialog, result);
}

} // namespace

// Blocks until the dialog ends and returns the id given to EndDialog, or -1 when Windows cannot
// create the dialog.
INT_PTR SaverApp::ShowConfigDialog()
{
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_CONFIG), mainWindow, StaticConfigDialogProc, 0);
}

// Messages arrive while the dialog is still being created, so g_CurrentApp must be set before
// DialogBoxParamA is called.
INT_PTR CALLBACK SaverApp::StaticConfigDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return g_CurrentApp->ConfigDialogProc(dialog, message, wParam, lParam);
}

INT_PTR SaverApp::ConfigDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        OpenDialog(*this, dialog);
        break;
    case WM_HSCROLL:
        OnTrackbarScroll(*this, dialog, LOWORD(wParam));
        break;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // List choices are told apart by the notification code and kept away from the toggle
        // rules, which look at the id alone. A list without a selection ends the message here,
        // before ExtraDialogProc.
        if (HIWORD(wParam) == CBN_SELENDOK) {
            if (!OnListChoice(*this, id, reinterpret_cast<HWND>(lParam))) return 1;
            break;
        }
        // An id the rules don't know yields zero counts and a clear handled flag, so both loops do
        // nothing and the switch below gets its turn.
        const ToggleEffect toggle = ApplyConfigToggle(settings, id);
        for (int i = 0; i < toggle.markCount; ++i) SetCheck(dialog, toggle.marks[i]);
        for (int i = 0; i < toggle.enableCount; ++i) SetEnabled(dialog, toggle.enables[i]);
        if (toggle.handled) break;
        switch (id) {
        case IDC_ABOUT_BUTTON:
            ShowAboutDialog();
            break;
        case IDC_RESTORE_DEFAULTS:
            RestoreDefaults(*this, dialog);
            break;
        case IDC_VISIT_BUTTON:
            ShellExecuteA(dialog, "open", WebSiteUrl().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
            break;
        case IDOK:
        case IDCANCEL:
            CloseDialog(*this, dialog, id);
            // Returning here keeps the closing click from ExtraDialogProc, since the dialog has
            // already been told to end.
            return 1;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return ExtraDialogProc(dialog, message, wParam, lParam);
}

// Runs on opening and again after the defaults are restored. Captions go first because they put a
// fixed 100% into the gamma label, which ShowGammaLabel then replaces; in the other order the
// label would stay at 100%. Building the state can also change the settings: SFX becomes 0 when
// sfxAvailable is 0.
void SaverApp::InitDialogControls(HWND dialog)
{
    SetConfigDialogCaptions(dialog);
    const ConfigControlState state = ConfigStateFromSettings(settings, sfxAvailable);
    for (const CheckMark& mark : state.marks) SetCheck(dialog, mark);
    for (const ControlEnable& enable : state.enables) SetEnabled(dialog, enable);
    SetUpTrackbar(dialog, state.gamma);
    ShowGammaLabel(dialog, settings.GmCntrl);
    if (state.sfxHidden) ShowWindow(GetDlgItem(dialog, IDC_ENABLE_SFX), SW_HIDE);
    SetUpTrackbar(dialog, state.volume);
}
