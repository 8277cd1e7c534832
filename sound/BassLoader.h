#pragma once
// Writes the audio library stored in the executable to a temporary file, loads it and binds
// its entry points (sound/BassEntryPoints.h). On Windows only; native tests supply their own.

#ifdef _WIN32
#include <windows.h>

extern HMODULE g_BassModule;          // NULL when no library is loaded
extern char g_BassTempPath[MAX_PATH]; // the temporary copy of the library

// The loader with the module that holds the "BASS" resource named (NULL: the executable).
int LoadBassLibraryFrom(HMODULE resourceModule);
// Opens the written file for reading without letting anyone write it, and checks that it
// holds exactly the given bytes. Returns the open handle, or INVALID_HANDLE_VALUE.
HANDLE OpenLibraryFileForLoading(const char* path, const void* bytes, DWORD size);
#endif

// 1 when the library is loaded and every entry point the wrapper calls is bound; on any
// failure the temporary file is deleted, nothing stays loaded and 0 is returned.
int LoadBassLibrary();
// Unloads the library and deletes its temporary file; does nothing when none is loaded.
void UnloadBassLibrary();
