/*
 * Moves whole files between disk and memory through C stdio. Reading gathers chunks until the end,
 * so it needs no file size beforehand, and any failure leaves the caller's vector empty.
 */
#include "base/WholeFile.h"

#include <cstdio>

namespace {

constexpr size_t kChunkBytes = 16384;

} // namespace

bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes, size_t maxBytes) {
    bytes->clear();
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) return false;
    uint8_t chunk[kChunkBytes];
    bool ok = true;
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        // Written as a subtraction because adding could overflow when maxBytes is SIZE_MAX. The
        // vector never grows past maxBytes, so the difference can't wrap.
        if (got > maxBytes - bytes->size()) {
            ok = false;
            break;
        }
        bytes->insert(bytes->end(), chunk, chunk + got);
    }
    ok = ok && !std::ferror(file);
    std::fclose(file);
    if (!ok) bytes->clear();
    return ok;
}

bool WriteWholeFile(const char* path, const void* data, size_t size) {
    FILE* file = path ? std::fopen(path, "wb") : nullptr;
    if (!file) return false;
    // An empty block may come with no data pointer, which fwrite may not be given.
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // The close comes first so that it happens even after a failed write; it also flushes buffered
    // bytes, so it can fail by itself.
    return std::fclose(file) == 0 && written;
}
