// The registry store under Wine: values written by the store read back, values of the wrong
// type or size read as missing, and the settings record survives a round trip.
#include <gtest/gtest.h>

#include <windows.h>

#include "frame/config/RegistrySettingsStore.h"
#include "frame/config/StoredSettings.h"

namespace {

// A key of the tests' own, because it is deleted before and after each test and must not be the
// one holding a user's settings.
const char kTestKey[] = "Software\\Korvedan Studio\\Vastrel 3D Screensaver Store Test";

class RegistryStoreTest : public testing::Test {
protected:
    // The result is ignored: the key is normally absent at this point, and the call then simply
    // fails.
    void SetUp() override { RegDeleteKeyA(HKEY_CURRENT_USER, kTestKey); }
    void TearDown() override { RegDeleteKeyA(HKEY_CURRENT_USER, kTestKey); }

    // Writes a value with any type and size, past the store.
    static void SetRawValue(const char* name, DWORD type, const void* data, DWORD size)
    {
        // ASSERT macros can be used only in a function that returns void. A failure here leaves
        // this helper but not the test that called it.
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
};

TEST_F(RegistryStoreTest, ReadsBackWhatItWrote)
{
    {
        // The inner scope destroys the writing store first, so the values below are read through a
        // separate store from the registry and not from anything kept in memory.
        RegistrySettingsStore store(kTestKey);
        ASSERT_TRUE(store.OpenForWrite());
        store.WriteDword("Width", 1280);
        // All 32 bits are set, so a value narrowed or treated as signed on the way would show.
        store.WriteDword("GmCntrl", 0xFFFFFFFFu);
    }
    RegistrySettingsStore store(kTestKey);
    ASSERT_TRUE(store.OpenForRead());
    uint32_t value = 0;
    ASSERT_TRUE(store.ReadDword("Width", &value));
    EXPECT_EQ(value, 1280u);
    ASSERT_TRUE(store.ReadDword("GmCntrl", &value));
    EXPECT_EQ(value, 0xFFFFFFFFu);
    EXPECT_FALSE(store.ReadDword("Height", &value));
}

TEST_F(RegistryStoreTest, ReadingCreatesTheMissingKey)
{
    {
        RegistrySettingsStore store(kTestKey);
        ASSERT_TRUE(store.OpenForRead());
    }
    HKEY key = nullptr;
    // RegOpenKeyExA never creates a key, so its success proves that OpenForRead did. A first start
    // without stored settings therefore opens normally and finds each value missing.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kTestKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(RegistryStoreTest, ValuesOfTheWrongTypeOrSizeReadAsMissing)
{
    // Type and size are tested separately: AsBinary has the right four bytes under the wrong type,
    // and TooShort has the right type with two bytes. Only a four-byte REG_DWORD counts.
    const DWORD two = 2;
    const unsigned long long wide = 2;
    const char text[] = "2";
    const WORD narrow = 2;
    SetRawValue("AsText", REG_SZ, text, sizeof text);
    SetRawValue("AsBinary", REG_BINARY, &two, sizeof two);
    SetRawValue("AsQword", REG_QWORD, &wide, sizeof wide);
    SetRawValue("TooShort", REG_DWORD, &narrow, sizeof narrow);
    SetRawValue("Right", REG_DWORD, &two, sizeof two);
    RegistrySettingsStore store(kTestKey);
    ASSERT_TRUE(store.OpenForRead());
    for (const char* name : {"AsText", "AsBinary", "AsQword", "TooShort"}) {
        // A marker that no stored value equals, to show that a failed read leaves the output
        // alone.
        uint32_t value = 99;
        EXPECT_FALSE(store.ReadDword(name, &value)) << name;
        EXPECT_EQ(value, 99u) << name;
    }
    uint32_t value = 0;
    EXPECT_TRUE(store.ReadDword("Right", &value));
    EXPECT_EQ(value, 2u);
}

TEST_F(RegistryStoreTest, SettingsSurviveARoundTrip)
{
    // Every field differs from the starting record used for reading below, so a field that was not
    // read back cannot match by chance.
    const SaverSettings written = {1, 0, 0, 1, 0, 33, 640, 480, 16, 8, 0, 1, 180};
    {
        RegistrySettingsStore store(kTestKey);
        ASSERT_TRUE(store.OpenForWrite());
        WriteSaverSettings(store, written);
    }
    // Replaces the stored 640 with text. Width must then stay at its starting 800, and the broken
    // value must not stop the fields after it from being read.
    SetRawValue("Width", REG_SZ, "1", 2);  // a broken value keeps the setting
    SaverSettings read = {0, 1, 1, 0, 1, 60, 800, 600, 32, 0, 1, 0, 100};
    RegistrySettingsStore store(kTestKey);
    ASSERT_TRUE(store.OpenForRead());
    ReadSaverSettings(store, read);
    EXPECT_EQ(read.ShowFPS, 1);
    EXPECT_EQ(read.ExitOnMouseMove, 0);
    EXPECT_EQ(read.Music, 1);
    EXPECT_EQ(read.MusicVolume, 33);
    EXPECT_EQ(read.Width, 800);
    EXPECT_EQ(read.Height, 480);
    EXPECT_EQ(read.BitCount, 16);
    EXPECT_EQ(read.FSAA, 8);
    EXPECT_EQ(read.UseDesktopSettings, 0);
    EXPECT_EQ(read.DigClock_24H, 1);
    EXPECT_EQ(read.GmCntrl, 180);
}

TEST_F(RegistryStoreTest, UnopenedStoreReadsAndWritesNothing)
{
    RegistrySettingsStore store(kTestKey);
    // Neither open method has been called. The write must be dropped quietly, and the read must
    // report a missing value.
    store.WriteDword("Width", 1);
    uint32_t value = 0;
    EXPECT_FALSE(store.ReadDword("Width", &value));
}

} // namespace
