// The default-settings text: lines of key = value in code page 1251, with ';' comments. Its
// pairs stay in memory for the life of the process; ApplyDefSettings copies the saver's keys into
// g_DefaultSettings and g_UpsDefault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ByteCursor.h"
#include "frame/config/NoticeBox.h"
#include "frame/config/SaverSettings.h"

constexpr int kDefSettingCapacity = 100;

struct DefSettingPair {
    std::string key;
    std::string value;
};

struct DefSettingsTable {
    DefSettingPair pairs[kDefSettingCapacity];
    int count = 0;
};

// The process's pairs and web-site address. Built on first use: the application object fills
// them during static construction, before other globals of this file would be initialised.
DefSettingsTable& DefSettings();
std::string& WebSiteUrl();

// The texts of the two boxes, in code page 1251 like the resource.
extern const char kDefSettingsMalformedLineText[];
extern const char kDefSettingsMissingKeyText[];

// Appends the pairs of the text; a line without '=' shows the malformed-line box and is stored
// with the whole line as key and value. Pairs past the capacity are dropped.
void ParseDefSettings(const uint8_t* text, size_t size, DefSettingsTable& table, NoticeBoxFunction notice);

// The raw line at the cursor; the cursor moves past it and its line end (CR, CR LF or LF).
std::string ReadTextLine(ByteCursor& cursor);

// Removes every byte outside 33..127, then cuts the line at its first ';'.
void StripLine(std::string& line);

// The lower-cased value of the first pair whose key matches (case-insensitive in A-Z). A key that
// no pair holds shows the missing-key box, with the lower-cased key as caption, and gives false.
bool LookUpDefSetting(const DefSettingsTable& table, const std::string& key, NoticeBoxFunction notice,
                      std::string* value);
bool LookUpDefSettingInt(const DefSettingsTable& table, const std::string& key, NoticeBoxFunction notice,
                         int* number);

// The same lookups for callers that take a value in any case: empty text and 0 for a missing key.
std::string GetDefSetting(const DefSettingsTable& table, const std::string& key, NoticeBoxFunction notice);
int GetDefSettingInt(const DefSettingsTable& table, const std::string& key, NoticeBoxFunction notice);

// "true" 1, "false" 0, otherwise the leading decimal number (0 when none), clamped to the int range.
int DefSettingNumber(const std::string& value);

// Copies the saver's fourteen keys into the defaults; a missing key keeps the field's value.
void ApplyDefSettings(const DefSettingsTable& table, NoticeBoxFunction notice, SaverSettings& defaults,
                      uint8_t& upsDefault);
