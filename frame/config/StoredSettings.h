// The rules that turn stored values into settings and back. Booleans are stored as 2 for true
// and 1 for false, so that a missing value or 0 leaves the setting alone; numbers replace a
// setting only when nonzero. The product's own boolean options follow the same rule.
#pragma once

#include <cstdint>

#include "frame/config/SaverSettings.h"
#include "frame/config/SettingsStore.h"

constexpr uint32_t kStoredTrue = 2;
constexpr uint32_t kStoredFalse = 1;

// True when the stored value is 2 or 1, with *value set to what it says; otherwise false.
bool ReadStoredBoolean(SettingsStore& store, const char* name, bool* value);

// True when the stored value is nonzero.
bool ReadStoredNumber(SettingsStore& store, const char* name, uint32_t* value);

void WriteStoredBoolean(SettingsStore& store, const char* name, bool value);

// Overlays the stored values on the record; fields without a usable value keep theirs.
void ReadSaverSettings(SettingsStore& store, SaverSettings& settings);

// Stores every field of the record.
void WriteSaverSettings(SettingsStore& store, const SaverSettings& settings);
