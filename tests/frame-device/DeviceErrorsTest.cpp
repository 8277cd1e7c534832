/*
 * Checks which message DeviceErrorText gives for each error code, with the line breaks inside the
 * texts included.
 */
#include "frame/device/DeviceErrors.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceErrors, TextsOfTheCodes)
{
    // Codes with exact texts; the last two, 0x82000002 and 0, have no message of their own and get
    // the generic one.
    struct Case { uint32_t code; const char* text; };
    const Case cases[] = {
        {kErrorNoDirect3D, "Could not initialize Direct3D. You may\nwant to check that the latest version of\n"
                           "DirectX is correctly installed on your\nsystem."},
        {kErrorNoCompatibleDevices, "Could not find any compatible Direct3D\ndevices."},
        {kErrorNonZeroRefCount, "A D3D object has a non-zero reference\ncount (meaning things were not properly\n"
                                "cleaned up."},
        {kErrorMediaNotFound, "Could not load required media."},
        {kErrorResetFailed, "Could not reset the Direct3D device."},
        {kErrorOutOfMemory, "Not enough memory."},
        {kErrorOutOfVideoMemory, "Not enough video memory."},
        {0x82000002, "Generic application error."},
        {0, "Generic application error."},
    };
    for (const Case& c : cases) EXPECT_STREQ(DeviceErrorText(c.code), c.text) << std::hex << c.code;
    // The range is inclusive, six codes in all. Only the fact that each has some text of its own
    // is checked, so their wording may change without breaking this test.
    for (uint32_t code = 0x82000004; code <= 0x82000009; ++code) {
        EXPECT_STRNE(DeviceErrorText(code), "Generic application error.") << std::hex << code;
    }
}

}  // namespace
