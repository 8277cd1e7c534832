/*
 * Feeds the embedded defaults text through the parser, then the stored pairs into the global
 * settings. LoadDefSettings must run first, because ApplyDefSettings works only from the pairs
 * already in the table.
 */
#include "frame/config/DefaultSettingsResource.h"

#include "frame/config/CustomResource.h"
#include "frame/config/DefSettings.h"
#include "frame/config/NoticeBoxWin.h"
#include "resources/ResourceIds.h"

void LoadDefSettings()
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    LoadCustomDataResource(IDR_DEFAULT_SETTINGS, &data, &size);
    ParseDefSettings(data, size, DefSettings(), ShowNoticeBox);
    WebSiteUrl() = GetDefSetting(DefSettings(), "main_web_site_url", ShowNoticeBox);
}

void ApplyDefSettings()
{
    ApplyDefSettings(DefSettings(), ShowNoticeBox, g_DefaultSettings, g_UpsDefault);
}
