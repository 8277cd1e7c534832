#include "base/PlainFileName.h"

#include <cstring>

bool IsPlainFileName(const char* name) {
    if (!name || !*name) return false;
    // A '/' or '\\' anywhere covers a leading slash and any folder part; ':' covers drives.
    if (std::strpbrk(name, "/\\:")) return false;
    return name[std::strspn(name, ".")] != '\0';
}
