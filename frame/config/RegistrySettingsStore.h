// The settings store in the registry: REG_DWORD values under one key of HKEY_CURRENT_USER,
// created when missing.
#pragma once

#include <windows.h>

#include "frame/config/SaverSettings.h"
#include "frame/config/SettingsStore.h"

extern const char kSaverRegistryKey[];  // "Software\Korvedan Studio\Vastrel 3D Screensaver"

class RegistrySettingsStore : public SettingsStore {
public:
    explicit RegistrySettingsStore(const char* keyPath = kSaverRegistryKey);
    ~RegistrySettingsStore() override;  // flushes after writes, closes the key

    RegistrySettingsStore(const RegistrySettingsStore&) = delete;
    RegistrySettingsStore& operator=(const RegistrySettingsStore&) = delete;

    // Opens, or creates, the key for reading or for writing; false when that fails.
    bool OpenForRead();
    bool OpenForWrite();

    // Only a REG_DWORD of exactly four bytes counts; any other value reads as missing.
    bool ReadDword(const char* name, uint32_t* value) override;
    void WriteDword(const char* name, uint32_t value) override;

private:
    bool Open(REGSAM access);

    const char* keyPath;
    HKEY key = nullptr;
    bool written = false;
};

// The bodies of SaverApp::ReadSettings and SaverApp::WriteSettings: a key that cannot be opened
// leaves the record, or the registry, unchanged.
void ReadSettingsFromRegistry(SaverSettings& settings);
void WriteSettingsToRegistry(const SaverSettings& settings);
