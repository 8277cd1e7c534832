#include "render/ModelFile.h"

#include <cstdio>
#include <cstdlib>

void* ReadModelFile(const char* path, size_t* size) {
    *size = 0;
    FILE* file = path ? std::fopen(path, "rb") : nullptr;
    if (!file) {
        std::fputs("Couldn't open the model file.\n", stderr);
        return nullptr;
    }
    void* block = nullptr;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    if (length >= 0 && std::fseek(file, 0, SEEK_SET) == 0) {
        block = std::malloc(length > 0 ? static_cast<size_t>(length) : 1);
        if (block && std::fread(block, 1, static_cast<size_t>(length), file) != static_cast<size_t>(length)) {
            std::free(block);
            block = nullptr;
        }
    }
    std::fclose(file);
    if (block) *size = static_cast<size_t>(length);
    return block;
}
