#include "frame/config/SaverSettings.h"

// Constant-initialised, so the application object may read and fill them during static construction.
SaverSettings g_DefaultSettings = {
    /*ShowFPS*/ 0, /*ExitOnMouseMove*/ 1, /*ShowTime*/ 1, /*Music*/ 1, /*SFX*/ 1, /*MusicVolume*/ 60,
    /*Width*/ 800, /*Height*/ 600, /*BitCount*/ 32, /*FSAA*/ 0, /*UseDesktopSettings*/ 1,
    /*DigClock_24H*/ 0, /*GmCntrl*/ 100,
};

uint8_t g_UpsDefault = 1;
