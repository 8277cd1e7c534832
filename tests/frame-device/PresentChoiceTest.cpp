/*
 * Checks how size, format and window mode of the back buffer follow from a request, and when
 * hardware vertex processing is used. The tests start from one base request that resolves to the
 * chosen full-screen mode, then set flags on a copy to show which source wins. Desktop, client and
 * chosen sizes all differ, so a value from the wrong source shows up in the numbers.
 */
#include "frame/device/PresentChoice.h"

#include <gtest/gtest.h>

namespace {

BackBufferRequest BaseRequest()
{
    BackBufferRequest request{};
    request.desktopKnown = true;
    request.desktop = {1280, 1024, kFormatX8R8G8B8};
    request.clientWidth = 600;
    request.clientHeight = 400;
    request.chosen = {800, 600, kFormatR5G6B5};
    return request;
}

TEST(PresentChoice, ChosenModeFullScreen)
{
    const BackBufferChoice c = ChooseBackBuffer(BaseRequest());
    EXPECT_EQ(c.width, 800u);
    EXPECT_EQ(c.height, 600u);
    EXPECT_EQ(c.format, kFormatR5G6B5);
    EXPECT_EQ(c.backBufferCount, 1);
    EXPECT_EQ(c.windowed, 0);
}

TEST(PresentChoice, TestWindowRendersWindowedAtItsClientSize)
{
    BackBufferRequest request = BaseRequest();
    request.testWindow = true;
    request.useDesktopSettings = true;  // the test window wins over desktop settings
    const BackBufferChoice c = ChooseBackBuffer(request);
    EXPECT_EQ(c.windowed, 1);
    EXPECT_EQ(c.width, 600u);
    EXPECT_EQ(c.height, 400u);
    // This matches the desktop's format; the chosen mode in the base request is R5G6B5.
    EXPECT_EQ(c.format, kFormatX8R8G8B8);
    EXPECT_EQ(c.backBufferCount, 1);
}

TEST(PresentChoice, DesktopSettingsUseAdapterZerosDesktopMode)
{
    BackBufferRequest request = BaseRequest();
    request.useDesktopSettings = true;
    request.clientWidth = 1920;  // some other window's size must not leak in
    request.clientHeight = 1200;
    BackBufferChoice c = ChooseBackBuffer(request);
    EXPECT_EQ(c.width, 1280u);
    EXPECT_EQ(c.height, 1024u);
    EXPECT_EQ(c.format, kFormatX8R8G8B8);
    EXPECT_EQ(c.windowed, 0);

    request.desktop.format = kFormatR8G8B8;  // a 24-bit desktop gets a 16-bit back buffer
    c = ChooseBackBuffer(request);
    EXPECT_EQ(c.format, kFormatR5G6B5);
    EXPECT_EQ(c.width, 1280u);
}

TEST(PresentChoice, DebugWindowedTakesPrecedenceAndHasNoExtraBuffer)
{
    BackBufferRequest request = BaseRequest();
    request.debugWindowed = true;
    request.useDesktopSettings = true;
    request.clientWidth = 784;
    request.clientHeight = 562;
    const BackBufferChoice c = ChooseBackBuffer(request);
    EXPECT_EQ(c.windowed, 1);
    EXPECT_EQ(c.width, 784u);
    EXPECT_EQ(c.height, 562u);
    // The size comes from the client area as for the test window, but that case asks for 1 back
    // buffer and this one for 0.
    EXPECT_EQ(c.backBufferCount, 0);

    // Without a known desktop mode there is no desktop format to follow, and the result is the
    // 16-bit format.
    request.desktopKnown = false;
    EXPECT_EQ(ChooseBackBuffer(request).format, kFormatR5G6B5);
}

TEST(PresentChoice, VertexProcessing)
{
    EXPECT_TRUE(UseHardwareVertexProcessing(0x40, 0xFFFE0101));
    EXPECT_TRUE(UseHardwareVertexProcessing(0xFFFFFFFF, 0xFFFE0100));
    EXPECT_FALSE(UseHardwareVertexProcessing(0xFFFFFFBF, 0xFFFE0101));  // no TL system-memory vertices
    EXPECT_FALSE(UseHardwareVertexProcessing(0x40, 0xFFFE0000));
    EXPECT_FALSE(UseHardwareVertexProcessing(0x40, 0));
}

}  // namespace
