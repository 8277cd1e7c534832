// A settings record as a list of its thirteen fields, in order, so records compare with readable diffs.
#pragma once

#include <vector>

#include "frame/config/SaverSettings.h"

inline std::vector<int> SettingsFields(const SaverSettings& s)
{
    return {s.ShowFPS, s.ExitOnMouseMove, s.ShowTime, s.Music, s.SFX, s.MusicVolume, s.Width, s.Height,
            s.BitCount, s.FSAA, s.UseDesktopSettings, s.DigClock_24H, s.GmCntrl};
}
