// The settings record in the registry, through the conversions of config/.
#include "frame/SaverApp.h"

#include "frame/config/RegistrySettingsStore.h"

void SaverApp::ReadSettings(SaverSettings* record)
{
    ReadSettingsFromRegistry(*record);
}

void SaverApp::WriteSettings(const SaverSettings* record)
{
    WriteSettingsToRegistry(*record);
}
