/*
 * Carries the settings record to and from a store of named 32-bit values. Reading is an overlay: a
 * field changes only when the store holds a usable value, so the record must already contain its
 * defaults. Writing covers the whole record, with booleans in the 2 and 1 encoding that the
 * reading side expects.
 */
#include "frame/config/StoredSettings.h"

namespace {

void OverlayBoolean(SettingsStore& store, const char* name, int32_t& field)
{
    bool value = false;
    if (ReadStoredBoolean(store, name, &value))
        field = value;
}

void OverlayNumber(SettingsStore& store, const char* name, int32_t& field)
{
    uint32_t value = 0;
    // The casts here and in WriteSaverSettings keep the bit pattern, so -1 is stored as 4294967295
    // and comes back as -1.
    if (ReadStoredNumber(store, name, &value))
        field = static_cast<int32_t>(value);
}

} // namespace

bool ReadStoredBoolean(SettingsStore& store, const char* name, bool* value)
{
    uint32_t stored = 0;
    // Numbers other than the two codes count as absent: 2 gives true, 1 gives false, while 0 or 3
    // returns false from the function and leaves *value alone.
    if (!store.ReadDword(name, &stored) || (stored != kStoredTrue && stored != kStoredFalse))
        return false;
    *value = stored == kStoredTrue;
    return true;
}

bool ReadStoredNumber(SettingsStore& store, const char* name, uint32_t* value)
{
    uint32_t stored = 0;
    // A stored 0 counts as missing, so with 600 in the record a stored 768 replaces it and a
    // stored 0 leaves 600.
    if (!store.ReadDword(name, &stored) || stored == 0)
        return false;
    *value = stored;
    return true;
}

void WriteStoredBoolean(SettingsStore& store, const char* name, bool value)
{
    store.WriteDword(name, value ? kStoredTrue : kStoredFalse);
}

void ReadSaverSettings(SettingsStore& store, SaverSettings& settings)
{
    OverlayBoolean(store, "ShowFPS", settings.ShowFPS);
    // This field and the gamma are single bytes and cannot bind to the int32_t reference of the
    // overlay helpers, so both go through a local.
    bool clock24 = false;
    if (ReadStoredBoolean(store, "DigClock_24H", &clock24))
        settings.DigClock_24H = clock24;
    uint32_t gamma = 0;
    if (ReadStoredNumber(store, "GmCntrl", &gamma))
        settings.GmCntrl = static_cast<uint8_t>(gamma & 0xFF);
    OverlayBoolean(store, "ShowTime", settings.ShowTime);
    OverlayBoolean(store, "ExitOnMouseMove", settings.ExitOnMouseMove);
    OverlayBoolean(store, "SFX", settings.SFX);
    OverlayBoolean(store, "Music", settings.Music);
    OverlayNumber(store, "MusicVolume", settings.MusicVolume);
    OverlayBoolean(store, "UseDesktopSettings", settings.UseDesktopSettings);
    OverlayNumber(store, "Height", settings.Height);
    OverlayNumber(store, "Width", settings.Width);
    OverlayNumber(store, "BitCount", settings.BitCount);
    OverlayNumber(store, "FSAA", settings.FSAA);
}

void WriteSaverSettings(SettingsStore& store, const SaverSettings& settings)
{
    // The comparison folds any nonzero field into true: a field holding 5 is stored as 2 and reads
    // back as 1.
    WriteStoredBoolean(store, "ShowFPS", settings.ShowFPS != 0);
    WriteStoredBoolean(store, "DigClock_24H", settings.DigClock_24H != 0);
    WriteStoredBoolean(store, "ShowTime", settings.ShowTime != 0);
    WriteStoredBoolean(store, "ExitOnMouseMove", settings.ExitOnMouseMove != 0);
    WriteStoredBoolean(store, "SFX", settings.SFX != 0);
    WriteStoredBoolean(store, "Music", settings.Music != 0);
    WriteStoredBoolean(store, "UseDesktopSettings", settings.UseDesktopSettings != 0);
    store.WriteDword("GmCntrl", settings.GmCntrl);
    store.WriteDword("Height", static_cast<uint32_t>(settings.Height));
    store.WriteDword("Width", static_cast<uint32_t>(settings.Width));
    store.WriteDword("BitCount", static_cast<uint32_t>(settings.BitCount));
    store.WriteDword("FSAA", static_cast<uint32_t>(settings.FSAA));
    store.WriteDword("MusicVolume", static_cast<uint32_t>(settings.MusicVolume));
}
