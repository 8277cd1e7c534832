/*
 * Moves DWORD values through one registry key that a store object holds open until it is
 * destroyed. A store is opened once, either for reading or for writing. The two free functions at
 * the end each build a short-lived store around one pass over the whole settings record.
 */
#include "frame/config/RegistrySettingsStore.h"

#include "frame/config/StoredSettings.h"

const char kSaverRegistryKey[] = "Software\\Korvedan Studio\\Vastrel 3D Screensaver";

RegistrySettingsStore::RegistrySettingsStore(const char* keyPath) : keyPath(keyPath) {}

RegistrySettingsStore::~RegistrySettingsStore()
{
    if (!key)
        return;
    // RegFlushKey returns only when the data is on disk, which is slow, so a store that wrote
    // nothing skips it.
    if (written)
        RegFlushKey(key);
    RegCloseKey(key);
}

bool RegistrySettingsStore::OpenForRead()
{
    return Open(KEY_READ);
}

bool RegistrySettingsStore::OpenForWrite()
{
    return Open(KEY_WRITE);
}

bool RegistrySettingsStore::Open(REGSAM access)
{
    // A second open is refused, since replacing the handle would leak the first one.
    if (key)
        return false;
    HKEY opened = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                        &opened, nullptr) != ERROR_SUCCESS)
        return false;
    key = opened;
    return true;
}

bool RegistrySettingsStore::ReadDword(const char* name, uint32_t* value)
{
    if (!key)
        return false;
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof(data);
    const LONG result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    // A value longer than four bytes already fails the query with ERROR_MORE_DATA; the size test
    // catches a shorter one.
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(data))
        return false;
    *value = data;
    return true;
}

void RegistrySettingsStore::WriteDword(const char* name, uint32_t value)
{
    if (!key)
        return;
    const DWORD data = value;
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data));
    written = true;
}

void ReadSettingsFromRegistry(SaverSettings& settings)
{
    RegistrySettingsStore store;
    if (store.OpenForRead())
        ReadSaverSettings(store, settings);
}

void WriteSettingsToRegistry(const SaverSettings& settings)
{
    RegistrySettingsStore store;
    if (store.OpenForWrite())
        WriteSaverSettings(store, settings);
}
