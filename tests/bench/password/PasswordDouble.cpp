// A PASSWORD.CPL for the tests of the Windows 9x password check. VerifyScreenSavePwd answers from
// "password-answer.txt" beside this DLL (a first character '1' means the password was right,
// anything else or no file means refused) and appends one line to "password-calls.txt" there for
// every question, so a test can count them.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

// The path of a file in this DLL's folder; false when it does not fit.
bool PathBesideModule(const char* name, char* path, DWORD size)
{
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&PathBesideModule), &module)) {
        return false;
    }
    const DWORD length = GetModuleFileNameA(module, path, size);
    if (length == 0 || length >= size) return false;
    char* slash = strrchr(path, '\\');
    if (slash == nullptr) return false;
    slash[1] = '\0';
    return strlen(path) + strlen(name) < size && strcat(path, name) != nullptr;
}

} // namespace

extern "C" __declspec(dllexport) BOOL WINAPI VerifyScreenSavePwd(HWND)
{
    char path[MAX_PATH];
    if (PathBesideModule("password-calls.txt", path, sizeof path)) {
        if (FILE* calls = fopen(path, "a")) {
            fputs("asked\n", calls);
            fclose(calls);
        }
    }
    int answer = 0;
    if (PathBesideModule("password-answer.txt", path, sizeof path)) {
        if (FILE* file = fopen(path, "r")) {
            answer = fgetc(file);
            fclose(file);
        }
    }
    return answer == '1' ? TRUE : FALSE;
}
