#pragma once
// Replaces a file whole or not at all: the bytes go to a temporary file beside the target,
// every write and the close are checked, and only then is the temporary renamed over the
// target. On any failure the temporary is removed and the old file stays as it was.

#include <cstddef>

#include "d3dx/D3dBase.h"

enum class FileForm {
    Binary,
    Text, // written in text mode: line breaks become CR LF on Windows
};

// 0, or E_FAIL when the file could not be written in full (the old one then left whole).
HRESULT WriteFileReplacing(const char* path, const void* data, size_t size, FileForm form);
