// exit-code-waiter RESULT_FILE PROGRAM [ARG...]
//
// Runs PROGRAM as its Windows parent, waits for it and writes the exit code Windows reports for
// it (GetExitCodeProcess) to RESULT_FILE as "exit-code N", or "start-error N" with the Windows
// error when it cannot be started; then returns that code itself.
//
// Under Wine a program's Linux process can still be killed or crash after its Windows end (its
// Linux-side teardown). What a Windows parent sees does not change with that, and it is written
// down before this program ends, so that nothing that happens at its own exit can change it.
// A RESULT_FILE or PROGRAM given as a Unix path (starting with '/') is made a Windows one.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

using WineDosName = WCHAR*(CDECL*)(const char*);

// Wine's kernel32 maps Unix paths to Windows ones; on Windows there is nothing to map.
std::wstring WindowsPath(const wchar_t* path)
{
    if (path[0] != L'/') return path;
    static const auto toDos = reinterpret_cast<WineDosName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (toDos == nullptr) return path;
    const int size = WideCharToMultiByte(CP_UTF8, 0, path, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? size : 1, '\0');
    WideCharToMultiByte(CP_UTF8, 0, path, -1, &utf8[0], size, nullptr, nullptr);
    WCHAR* dos = toDos(utf8.c_str());
    if (dos == nullptr) return path;
    std::wstring result = dos;
    HeapFree(GetProcessHeap(), 0, dos);
    return result;
}

// One argument as the C runtime's parser reads it back: quoted when it holds blanks or quotes,
// with the backslashes before a quote doubled.
void AppendArgument(std::wstring* line, const std::wstring& argument, bool alwaysQuote)
{
    if (!line->empty()) line->push_back(L' ');
    if (!alwaysQuote && !argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
        line->append(argument);
        return;
    }
    line->push_back(L'"');
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line->append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line->push_back(c);
    }
    line->append(backslashes * 2, L'\\');
    line->push_back(L'"');
}

bool WriteResult(const std::wstring& file, const char* kind, unsigned long value)
{
    char text[64];
    const int length = snprintf(text, sizeof text, "%s %lu\n", kind, value);
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(handle, text, static_cast<DWORD>(length), &written, nullptr) && written == DWORD(length);
    return CloseHandle(handle) && ok;
}

// The child gets this program's standard handles, so its output goes where this program's goes.
void InheritStandardHandles(STARTUPINFOW* startup)
{
    startup->dwFlags |= STARTF_USESTDHANDLES;
    startup->hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup->hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup->hStdError = GetStdHandle(STD_ERROR_HANDLE);
    for (HANDLE handle : {startup->hStdInput, startup->hStdOutput, startup->hStdError}) {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        fwprintf(stderr, L"usage: exit-code-waiter RESULT_FILE PROGRAM [ARG...]\n");
        return 2;
    }
    const std::wstring resultFile = WindowsPath(argv[1]);
    std::wstring commandLine;
    AppendArgument(&commandLine, WindowsPath(argv[2]), true);
    for (int i = 3; i < argc; ++i) AppendArgument(&commandLine, argv[i], false);

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    InheritStandardHandles(&startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        const DWORD error = GetLastError();
        fwprintf(stderr, L"exit-code-waiter: %ls could not be started: Windows error %lu\n", argv[2], error);
        WriteResult(resultFile, "start-error", error);
        return 1;
    }
    CloseHandle(process.hThread);
    DWORD code = 0;
    if (WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0 || !GetExitCodeProcess(process.hProcess, &code)) {
        fwprintf(stderr, L"exit-code-waiter: the wait for %ls failed: Windows error %lu\n", argv[2], GetLastError());
        return 1;
    }
    if (!WriteResult(resultFile, "exit-code", code)) {
        fwprintf(stderr, L"exit-code-waiter: %ls could not be written: Windows error %lu\n", resultFile.c_str(), GetLastError());
        return 1;
    }
    return static_cast<int>(code);
}
