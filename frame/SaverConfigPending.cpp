// The configuration dialog is not built yet: configuration mode ends at once, with a
// log line, so a start from the display settings does nothing harmful.
#include "frame/SaverApp.h"

INT_PTR SaverApp::ShowConfigDialog()
{
    log.Write("Configuration dialog is not available in this build.");
    log.Close();
    return IDCANCEL;
}
