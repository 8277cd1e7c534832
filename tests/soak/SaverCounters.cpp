// Prints the running saver's handle count, threads and memory for the soak script:
// "handles=N threads=N workingset=KB private=KB". Exit 1 when no saver window exists.
// Wine answers GetProcessHandleCount for other processes with 0, so the counts come from
// the system's process list.
#include <windows.h>

#include <winternl.h>

#include <cstdio>
#include <vector>

namespace {

typedef NTSTATUS(NTAPI* QuerySystemInformation)(SYSTEM_INFORMATION_CLASS, PVOID, ULONG, PULONG);

// The saver's entry of the process list, or false.
bool FindProcess(DWORD processId, SYSTEM_PROCESS_INFORMATION* out) {
    const auto query = reinterpret_cast<QuerySystemInformation>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return false;
    std::vector<BYTE> buffer(1 << 20);
    ULONG needed = 0;
    while (query(SystemProcessInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed) != 0) {
        if (buffer.size() >= (64u << 20)) return false;
        buffer.resize(buffer.size() * 2);
    }
    for (size_t offset = 0;;) {
        const auto* entry = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(buffer.data() + offset);
        if (reinterpret_cast<ULONG_PTR>(entry->UniqueProcessId) == processId) {
            *out = *entry;
            return true;
        }
        if (entry->NextEntryOffset == 0) return false;
        offset += entry->NextEntryOffset;
    }
}

} // namespace

int main() {
    HWND window = FindWindowA("Vastrel 3D Screensaver", nullptr);
    if (!window) {
        std::printf("no saver window\n");
        return 1;
    }
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    SYSTEM_PROCESS_INFORMATION process;
    if (!FindProcess(processId, &process)) {
        std::printf("saver process %lu not listed\n", processId);
        return 1;
    }
    // The pagefile usage is the private bytes.
    std::printf("handles=%lu threads=%lu workingset=%llu private=%llu\n", process.HandleCount,
                process.NumberOfThreads,
                static_cast<unsigned long long>(process.VirtualMemoryCounters.WorkingSetSize / 1024),
                static_cast<unsigned long long>(process.VirtualMemoryCounters.PagefileUsage / 1024));
    return 0;
}
