#pragma once
// The frame's own Direct3D start-up error codes and the texts of the "Error!" box.

#include <cstdint>

constexpr uint32_t kErrorNoDirect3D = 0x82000001;
constexpr uint32_t kErrorNoCompatibleDevices = 0x82000003;
constexpr uint32_t kErrorNoWindowableDevices = 0x82000004;
constexpr uint32_t kErrorNoHardwareDevice = 0x82000005;
constexpr uint32_t kErrorHalNotCompatible = 0x82000006;
constexpr uint32_t kErrorNoWindowedHal = 0x82000007;
constexpr uint32_t kErrorNoDesktopHal = 0x82000008;
constexpr uint32_t kErrorNoHalThisMode = 0x82000009;
constexpr uint32_t kErrorNonZeroRefCount = 0x8200000A;
constexpr uint32_t kErrorMediaNotFound = 0x8200000B;
constexpr uint32_t kErrorResetFailed = 0x8200000C;
constexpr uint32_t kErrorOutOfMemory = 0x8007000E;       // E_OUTOFMEMORY
constexpr uint32_t kErrorOutOfVideoMemory = 0x8876017C;  // D3DERR_OUTOFVIDEOMEMORY

// The message for a code; "Generic application error." for any code not listed.
const char* DeviceErrorText(uint32_t code);
