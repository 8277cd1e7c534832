/*
 * Reads a whole file into a malloc block whose ownership passes to the caller; the size is zeroed
 * first, so a failure returns null with a size of 0.
 */
#include "render/ModelFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/WholeFile.h"

void* ReadModelFile(const char* path, size_t* size) {
    *size = 0;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes)) {
        std::fputs("Couldn't open the model file.\n", stderr);
        return nullptr;
    }
    // The loaders own and free() the block they are given.
    void* block = std::malloc(bytes.empty() ? 1 : bytes.size());
    if (!block) return nullptr;
    std::memcpy(block, bytes.data(), bytes.size());
    *size = bytes.size();
    return block;
}
