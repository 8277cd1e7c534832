// The two video combo boxes of the configuration dialog.
#include "frame/device/DeviceList.h"

#include <cstdio>

#include "frame/config/CaptionTable.h"

// Both boxes are emptied first, so the dialog can be filled again without doubled items. With no
// adapter listed they are left untouched.
void DeviceList::InitVideoModeControls(HWND dialog)
{
    if (adapterCount == 0) return;
    const AdapterDevice& device = CurrentDevice();

    SendDlgItemMessageA(dialog, kAntialiasingCombo, CB_RESETCONTENT, 0, 0);
    // Counts supported types only. With entries 0, 1 and 3 supported, the items read "none", "2
    // samples" and "4 samples" and carry 0, 1 and 2. It advances before the item is added, so a
    // failed add does not shift later ranks.
    int rank = -1;
    for (int j = 0; j < kMultisampleEntries; ++j) {
        if (!device.multisampleOk[j]) continue;
        ++rank;
        char text[128];
        if (j == 0) {
            snprintf(text, sizeof text, "%s", GetCaption(u"none").c_str());
        } else {
            snprintf(text, sizeof text, "%i %s", j + 1, GetCaption(u"samples").c_str());
        }
        const LRESULT item = SendDlgItemMessageA(dialog, kAntialiasingCombo, CB_ADDSTRING, 0,
                                                 reinterpret_cast<LPARAM>(text));
        // CB_ADDSTRING returns a negative value on failure, which must not be used as an item
        // index.
        if (item < 0) continue;
        // The item data is the rank among the supported types, not the type.
        SendDlgItemMessageA(dialog, kAntialiasingCombo, CB_SETITEMDATA, item, rank);
        if (device.multisampleType == MultisampleTypeOfEntry(j)) {
            SendDlgItemMessageA(dialog, kAntialiasingCombo, CB_SETCURSEL, item, 0);
        }
    }

    SendDlgItemMessageA(dialog, kVideoModeCombo, CB_RESETCONTENT, 0, 0);
    for (int m = 0; m < device.modeCount; ++m) {
        const VideoMode& mode = device.modes[m];
        char text[64];
        snprintf(text, sizeof text, "%ld x %ld %s", static_cast<long>(mode.width), static_cast<long>(mode.height),
                 ModeBitCount(mode.format) == 32 ? "32 bits" : "16 bits");
        const LRESULT item = SendDlgItemMessageA(dialog, kVideoModeCombo, CB_ADDSTRING, 0,
                                                 reinterpret_cast<LPARAM>(text));
        if (item < 0) continue;
        // The item data is the index into device.modes. The box may place a string elsewhere if it
        // sorts, so the item position cannot stand for the mode.
        SendDlgItemMessageA(dialog, kVideoModeCombo, CB_SETITEMDATA, item, m);
        if (m == device.currentMode) SendDlgItemMessageA(dialog, kVideoModeCombo, CB_SETCURSEL, item, 0);
    }
    UpdateCurrentSettings();
}
