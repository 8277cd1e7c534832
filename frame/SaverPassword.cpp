// The Windows 9x screensaver password: the check loaded for full screen, and the change.
#include "frame/SaverApp.h"

namespace {

typedef DWORD(WINAPI* PwdChangePasswordProc)(LPCSTR provider, HWND owner, DWORD reserved1, DWORD reserved2);

// Wanted means the value exists and is not zero. A missing value or a key that does not open
// counts as no.
bool PasswordCheckWanted()
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_READ, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    DWORD value = 0;
    DWORD size = sizeof value;
    const LONG result = RegQueryValueExA(key, "ScreenSaveUsePassword", nullptr, nullptr,
                                         reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && value != 0;
}

} // namespace

// Leaves verifyPassword NULL when no password is wanted, the library does not load or the export
// is missing; TryClose then closes without asking. The library stays loaded while the pointer is
// in use, and Close gives up both together.
void SaverApp::LoadPasswordCheck()
{
    if (!PasswordCheckWanted()) return;
    passwordLibrary = LoadLibraryA("PASSWORD.CPL");
    if (passwordLibrary == nullptr) return;
    verifyPassword = reinterpret_cast<VerifyScreenSavePwdProc>(
        reinterpret_cast<void*>(GetProcAddress(passwordLibrary, "VerifyScreenSavePwd")));
}

void SaverApp::ChangePassword()
{
    HMODULE library = LoadLibraryA("MPR.DLL");
    if (library == nullptr) return;
    const PwdChangePasswordProc change = reinterpret_cast<PwdChangePasswordProc>(
        reinterpret_cast<void*>(GetProcAddress(library, "PwdChangePasswordA")));
    // The owner window is the handle that ParseCommandLine took from the command line.
    if (change != nullptr) change("SCRSAVE", parentWindow, 0, 0);
    FreeLibrary(library);
}
