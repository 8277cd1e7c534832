#include "scene/files/SafeFileWriter.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// The temporary lives in the target's folder, so the rename stays on one volume.
std::string TemporaryPathFor(const char* path) { return std::string(path) + ".tmp"; }

bool WriteWhole(const std::string& path, const void* data, size_t size, FileForm form) {
    FILE* file = std::fopen(path.c_str(), form == FileForm::Text ? "w" : "wb");
    if (!file) return false;
    bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    written = std::fflush(file) == 0 && written;
    return std::fclose(file) == 0 && written;
}

} // namespace

HRESULT WriteFileReplacing(const char* path, const void* data, size_t size, FileForm form) {
    if (!path || !*path || (size != 0 && !data)) return E_FAIL;
    const std::string temporary = TemporaryPathFor(path);
    if (!WriteWhole(temporary, data, size, form)) {
        std::remove(temporary.c_str());
        return E_FAIL;
    }
    // std::filesystem::rename replaces an existing target on Windows too (MoveFileEx with
    // MOVEFILE_REPLACE_EXISTING), where the C library's rename refuses to.
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        return E_FAIL;
    }
    return 0;
}
