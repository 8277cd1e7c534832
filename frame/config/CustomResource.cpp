/*
 * Finds, loads and locks a resource in the running module. The returned pointer refers to the
 * module's own bytes, so the caller neither frees nor writes them.
 */
#include "frame/config/CustomResource.h"

#include <windows.h>

bool LoadCustomDataResource(int id, const uint8_t** data, size_t* size)
{
    *data = nullptr;
    *size = 0;
    HRSRC info = FindResourceA(nullptr, MAKEINTRESOURCEA(id), "CustomData");
    if (!info)
        return false;
    HGLOBAL loaded = LoadResource(nullptr, info);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return false;
    *data = static_cast<const uint8_t*>(bytes);
    *size = SizeofResource(nullptr, info);
    return true;
}
