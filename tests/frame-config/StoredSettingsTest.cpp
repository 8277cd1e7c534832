// The rules between stored values and the settings record, against a store in memory.
#include <gtest/gtest.h>

#include "frame/config/StoredSettings.h"
#include "FakeSettingsStore.h"
#include "SettingsFields.h"

namespace {

// Every boolean and number field away from the values a test stores.
const SaverSettings kDefaults = {0, 1, 1, 0, 1, 60, 800, 600, 32, 4, 1, 0, 100};

// Reads a store holding a single value over a copy of kDefaults, so a field that still shows its
// default was left alone by ReadSaverSettings.
SaverSettings ReadWith(const char* name, uint32_t stored)
{
    FakeSettingsStore store;
    store.values[name] = stored;
    SaverSettings settings = kDefaults;
    ReadSaverSettings(store, settings);
    return settings;
}

TEST(StoredSettings, NoValuesKeepEveryField)
{
    FakeSettingsStore store;
    SaverSettings settings = kDefaults;
    ReadSaverSettings(store, settings);
    EXPECT_EQ(SettingsFields(settings), SettingsFields(kDefaults));
}

// One stored number and what it must do to a boolean field from either starting state.
struct BooleanCase {
    uint32_t stored;
    int fromFalse;  // the field after reading, when it held 0
    int fromTrue;   // the field after reading, when it held 1
};

TEST(StoredSettings, BooleansAreTwoForTrueAndOneForFalse)
{
    // 2 sets the field and 1 clears it; 0 and 7 are neither, so the field keeps what it held.
    const BooleanCase cases[] = {{2, 1, 1}, {1, 0, 0}, {0, 0, 1}, {7, 0, 1}};
    const std::pair<const char*, size_t> fields[] = {  // value name, place in SettingsFields
        {"ShowFPS", 0}, {"ExitOnMouseMove", 1}, {"ShowTime", 2}, {"Music", 3}, {"SFX", 4},
        {"UseDesktopSettings", 10}, {"DigClock_24H", 11}};
    for (const BooleanCase& c : cases) {
        for (const auto& [name, place] : fields) {
            // Both starts are needed: a field that began at 1 and reads 1 after a stored 2 could
            // just as well have been ignored.
            for (int start = 0; start <= 1; ++start) {
                // Braces reject narrowing a non-constant int, so the byte is made before the
                // record.
                const uint8_t startByte = static_cast<uint8_t>(start);
                const SaverSettings before = {start, start, start, start, start, 60, 800, 600, 32, 0, start,
                                              startByte, 100};
                FakeSettingsStore store;
                store.values[name] = c.stored;
                SaverSettings settings = before;
                ReadSaverSettings(store, settings);
                std::vector<int> expected = SettingsFields(before);
                // Only the named place may change; comparing the whole record also catches a value
                // that lands in a neighbouring field.
                expected[place] = start ? c.fromTrue : c.fromFalse;
                EXPECT_EQ(SettingsFields(settings), expected) << name << " = " << c.stored << ", field was " << start;
            }
        }
    }
}

TEST(StoredSettings, NumbersReplaceOnlyWhenNonzero)
{
    EXPECT_EQ(ReadWith("FSAA", 0).FSAA, 4);
    EXPECT_EQ(ReadWith("FSAA", 2).FSAA, 2);
    EXPECT_EQ(ReadWith("Width", 0).Width, 800);
    EXPECT_EQ(ReadWith("Width", 1280).Width, 1280);
    EXPECT_EQ(ReadWith("Height", 1024).Height, 1024);
    EXPECT_EQ(ReadWith("BitCount", 16).BitCount, 16);
    EXPECT_EQ(ReadWith("MusicVolume", 250).MusicVolume, 250);  // no range check
    EXPECT_EQ(ReadWith("MusicVolume", 0).MusicVolume, 60);
}

TEST(StoredSettings, GammaKeepsTheLowByte)
{
    // 300 is 256 + 44, so the low byte is 44.
    EXPECT_EQ(ReadWith("GmCntrl", 300).GmCntrl, 44);
    // The zero test looks at the whole stored number: 256 is applied and gives 0, while a stored 0
    // leaves the default 100.
    EXPECT_EQ(ReadWith("GmCntrl", 256).GmCntrl, 0);
    EXPECT_EQ(ReadWith("GmCntrl", 150).GmCntrl, 150);
    EXPECT_EQ(ReadWith("GmCntrl", 0).GmCntrl, 100);
}

TEST(StoredSettings, UnreadableValuesKeepTheirFields)
{
    FakeSettingsStore store;
    for (const char* name : {"ShowFPS", "GmCntrl", "Width", "DigClock_24H"}) {
        // 2 would change each of these fields if it were read: ShowFPS and DigClock_24H from 0 to
        // 1, GmCntrl from 100 and Width from 800 to 2.
        store.values[name] = 2;
        store.unreadable.insert(name);
    }
    SaverSettings settings = kDefaults;
    ReadSaverSettings(store, settings);
    EXPECT_EQ(SettingsFields(settings), SettingsFields(kDefaults));
}

TEST(StoredSettings, WriteStoresEveryFieldInItsForm)
{
    FakeSettingsStore store;
    // SFX holds 5, which is neither 0 nor 1, and must still be stored as 2, the form for true.
    const SaverSettings settings = {1, 0, 1, 0, 5, 75, 1024, 768, 16, 2, 0, 1, 44};
    WriteSaverSettings(store, settings);
    const std::map<std::string, uint32_t> expected = {
        {"ShowFPS", 2}, {"ExitOnMouseMove", 1}, {"ShowTime", 2}, {"Music", 1}, {"SFX", 2},
        {"MusicVolume", 75}, {"Width", 1024}, {"Height", 768}, {"BitCount", 16}, {"FSAA", 2},
        {"UseDesktopSettings", 1}, {"DigClock_24H", 2}, {"GmCntrl", 44}};
    // The maps are compared whole, so a missing value or an extra one fails as well.
    EXPECT_EQ(store.values, expected);
}

TEST(StoredSettings, WriteThenReadGivesTheSameRecord)
{
    FakeSettingsStore store;
    // Every field differs from kDefaults, so one that is not read back shows up. No number is 0,
    // since reading would skip it.
    const SaverSettings written = {1, 0, 0, 1, 0, 33, 640, 480, 16, 8, 0, 1, 180};
    WriteSaverSettings(store, written);
    SaverSettings read = kDefaults;
    ReadSaverSettings(store, read);
    EXPECT_EQ(SettingsFields(read), SettingsFields(written));
}

} // namespace
