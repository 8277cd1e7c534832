/*
 * Carries the audio library from a resource to a usable set of entry points. The resource is
 * written to a temporary file, read back and compared, loaded as a module, and its exports are
 * bound and checked. The module handle and the file's path are globals, because unloading needs
 * both later. Once the temporary file exists, each failing step leaves through Abandon, which
 * undoes whatever has been done so far.
 */
#include "sound/BassLoader.h"

#include <cstring>

#include "resources/ResourceIds.h"
#include "sound/BassEntryPoints.h"

HMODULE g_BassModule = NULL;
char g_BassTempPath[MAX_PATH];

namespace {

const DWORD kVerifyChunkBytes = 16384;

struct ResourceBytes {
    const void* data;
    DWORD size;
};

bool FindLibraryResource(HMODULE module, ResourceBytes& bytes) {
    // The bytes found here belong to the module's mapped image, so they are not freed and stay
    // readable while that module is loaded.
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(IDR_AUDIO_LIBRARY), "BASS");
    if (found == NULL) return false;
    bytes.size = SizeofResource(module, found);
    if (bytes.size == 0) return false;
    HGLOBAL loaded = LoadResource(module, found);
    if (loaded == NULL) return false;
    bytes.data = LockResource(loaded);
    return bytes.data != NULL;
}

bool MakeTempFileName() {
    char directory[MAX_PATH];
    DWORD length = GetTempPathA(MAX_PATH, directory);
    // A result of MAX_PATH or more is the size needed, which means the directory was not written.
    if (length == 0 || length >= MAX_PATH) return false;
    // With 0 as the number, Windows picks a unique name and also creates the empty file, so from
    // here on there is a file to delete.
    return GetTempFileNameA(directory, "bas", 0, g_BassTempPath) != 0;
}

bool WriteWholeFile(const char* path, const ResourceBytes& bytes) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, NULL);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL wrote = WriteFile(file, bytes.data, bytes.size, &written, NULL);
    BOOL closed = CloseHandle(file);
    return wrote && closed && written == bytes.size;
}

bool FileHoldsBytes(HANDLE file, const void* bytes, DWORD size) {
    LARGE_INTEGER fileSize;
    if (!GetFileSizeEx(file, &fileSize) || fileSize.QuadPart != size) return false;
    // Static to keep 16 KB off the stack, so two threads must not run this check at once.
    static char chunk[kVerifyChunkBytes];
    const char* expected = static_cast<const char*>(bytes);
    for (DWORD offset = 0; offset < size;) {
        // The last chunk may be short: 40000 bytes are read as 16384, 16384 and 7232.
        DWORD want = size - offset < kVerifyChunkBytes ? size - offset : kVerifyChunkBytes;
        DWORD got = 0;
        if (!ReadFile(file, chunk, want, &got, NULL) || got != want) return false;
        if (std::memcmp(chunk, expected + offset, want) != 0) return false;
        offset += want;
    }
    return true;
}

BassUnusedProc ResolveExport(void* module, const char* name) {
    return reinterpret_cast<BassUnusedProc>(GetProcAddress(static_cast<HMODULE>(module), name));
}

// Any failure after the file was made: nothing stays loaded and the file goes.
int Abandon() {
    // The library is freed before its file is deleted, since Windows refuses to delete a file that
    // is mapped as a running image.
    if (g_BassModule != NULL) FreeLibrary(g_BassModule);
    g_BassModule = NULL;
    ClearBassEntryPoints();
    DeleteFileA(g_BassTempPath);
    return 0;
}

} // namespace

// On success the caller owns the handle and must close it; on a mismatch it is closed here.
HANDLE OpenLibraryFileForLoading(const char* path, const void* bytes, DWORD size) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
    if (FileHoldsBytes(file, bytes, size)) return file;
    CloseHandle(file);
    return INVALID_HANDLE_VALUE;
}

// Expects no library to be loaded, since it overwrites the global handle and path. The first two
// failures return plainly because no file has been made yet.
int LoadBassLibraryFrom(HMODULE resourceModule) {
    ResourceBytes bytes = {};
    if (!FindLibraryResource(resourceModule, bytes)) return 0;
    if (!MakeTempFileName()) return 0;
    if (!WriteWholeFile(g_BassTempPath, bytes)) return Abandon();
    // Held open without write sharing until the library is mapped, so no one can swap the
    // bytes between the check and the load; a writer already holding the file makes it fail.
    HANDLE guard = OpenLibraryFileForLoading(g_BassTempPath, bytes.data, bytes.size);
    if (guard == INVALID_HANDLE_VALUE) return Abandon();
    g_BassModule = LoadLibraryA(g_BassTempPath);
    CloseHandle(guard);
    if (g_BassModule == NULL) return Abandon();
    BindBassEntryPoints(ResolveExport, g_BassModule);
    if (!BassEntryPointsUsable()) return Abandon();
    return 1;
}

int LoadBassLibrary() { return LoadBassLibraryFrom(NULL); }

void UnloadBassLibrary() {
    // Abandon leaves the handle NULL, so calling this after a failed load does nothing.
    if (g_BassModule == NULL) return;
    FreeLibrary(g_BassModule);
    g_BassModule = NULL;
    // The pointers lead into code that is no longer mapped, so they are cleared with it.
    ClearBassEntryPoints();
    DeleteFileA(g_BassTempPath);
}
