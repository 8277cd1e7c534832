// The two texts compiled into a program with frame-text.rc, found and parsed as at start-up.
#include <gtest/gtest.h>

#include "frame/config/CaptionTable.h"
#include "frame/config/CaptionTableResource.h"
#include "frame/config/CustomResource.h"
#include "frame/config/DefSettings.h"
#include "frame/config/DefaultSettingsResource.h"
#include "resources/ResourceIds.h"

namespace {

TEST(TextResources, CaptionTableKeepsItsBytes)
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    // The bytes are used below, so a failed lookup has to end the test here.
    ASSERT_TRUE(LoadCustomDataResource(IDR_CAPTION_TABLE, &data, &size));
    ASSERT_GE(size, 5u);
    // 0xEF is the first byte of the UTF-8 byte order mark, which the resource keeps; the parsed
    // texts below must come out without it.
    EXPECT_EQ(data[0], 0xEF);
    EXPECT_EQ(data[size - 2], '\r');
    EXPECT_EQ(data[size - 1], '\n');
    LoadCaptionTable();
    EXPECT_EQ(g_CaptionTable.configTitle, "Vastrel 3D Screensaver Configuration");
    EXPECT_EQ(GetCaption(u"ok"), "OK");
    EXPECT_EQ(FormatPercentCaption(u"gamma_control:", 100), "Gamma Control: 100%");
}

TEST(TextResources, DefaultSettingsApplyWithoutABox)
{
    // Loading comes first, since applying works from the loaded settings; the globals are checked
    // after both.
    LoadDefSettings();
    ApplyDefSettings();
    EXPECT_EQ(DefSettings().count, 15);
    EXPECT_EQ(WebSiteUrl(), "https://www.example.com/");
    EXPECT_EQ(g_DefaultSettings.MusicVolume, 80);
    EXPECT_EQ(g_DefaultSettings.ExitOnMouseMove, 0);
    EXPECT_EQ(g_UpsDefault, 1);
}

TEST(TextResources, MissingResourceGivesNothing)
{
    // Both outputs start with junk, so the test proves that the failed call clears them. The
    // pointer is never followed.
    const uint8_t* data = reinterpret_cast<const uint8_t*>(1);
    size_t size = 1;
    EXPECT_FALSE(LoadCustomDataResource(9999, &data, &size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
}

} // namespace
