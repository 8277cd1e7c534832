// The user's saver settings: one plain record, copied whole by assignment. Booleans hold 0 or
// nonzero. The field names are those of the registry values.
#pragma once

#include <cstdint>

struct SaverSettings {
    int32_t ShowFPS;
    int32_t ExitOnMouseMove;
    int32_t ShowTime;
    int32_t Music;
    int32_t SFX;
    int32_t MusicVolume;         // percent
    int32_t Width;               // full-screen display mode
    int32_t Height;
    int32_t BitCount;            // 16 or 32
    int32_t FSAA;                // multisample type: 0 none, 2..16 samples
    int32_t UseDesktopSettings;  // run in the desktop's own display mode
    uint8_t DigClock_24H;        // 1 = 24-hour clock, 0 = 12-hour
    uint8_t GmCntrl;             // gamma in percent, 100 = linear ramp
};

// The defaults: built-in values until the default-settings text is applied at start.
extern SaverSettings g_DefaultSettings;

// Default of the town scene's own option "UPS" (built-in 1), also set from the default-settings text.
extern uint8_t g_UpsDefault;
