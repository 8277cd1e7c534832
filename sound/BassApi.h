#pragma once
// The audio library's calling interface as this system uses it: value types, the constants the
// wrapper passes or tests, the error codes and the signature of every entry point the wrapper
// calls. Shared by the wrapper (which calls through bound pointers) and by our own audio DLL
// (which exports these names).

#include <cstdint>

#ifdef _WIN32
#define BASSAPI __stdcall
#else
#define BASSAPI
#endif

typedef int32_t BassBool;    // 0 false, nonzero true
typedef uint32_t BassDword;
typedef uint64_t BassQword;
typedef uint32_t BassHandle; // HSAMPLE, HSTREAM, HCHANNEL, HSYNC: 0 is no handle

struct BassVector3 {
    float x, y, z;
};

// Default playback settings of a sample (BASS_SampleGetInfo / BASS_SampleSetInfo).
struct BassSampleInfo {
    BassDword frequency; // Hz
    BassDword volume;    // 0 to 100
    int32_t pan;         // -100 (left) to 100 (right)
    BassDword flags;
    BassDword length;    // bytes of 16-bit PCM
    BassDword maxPlaybacks;
};

typedef void(BASSAPI* BassSyncProc)(BassHandle sync, BassDword channel, BassDword data, BassDword user);

constexpr int kBassDefaultDevice = 1;          // device 1: the default output
constexpr BassDword kBassDevice3D = 4;         // BASS_DEVICE_3D
constexpr BassDword kBassSampleLoop = 4;       // BASS_SAMPLE_LOOP
constexpr BassDword kBassConfigGVolSample = 4; // BASS_CONFIG_GVOL_SAMPLE
constexpr BassDword kBassConfigGVolStream = 5; // BASS_CONFIG_GVOL_STREAM
constexpr int kBassMaxVolume = 100;

// BASS_ChannelIsActive results.
constexpr BassDword kBassActiveStopped = 0;
constexpr BassDword kBassActivePlaying = 1;
constexpr BassDword kBassActivePaused = 3;

// BASS_ChannelSetAttributes: values that leave an attribute as it is.
constexpr int kBassKeepFrequency = -1;
constexpr int kBassKeepVolume = -1;
constexpr int kBassKeepPan = -101;

// BASS_ErrorGetCode results.
enum BassError : int32_t {
    kBassOk = 0,
    kBassErrorMemory = 1,
    kBassErrorFileOpen = 2,
    kBassErrorDriver = 3,
    kBassErrorHandle = 5,
    kBassErrorFormat = 6,
    kBassErrorInit = 8,
    kBassErrorAlready = 14,
    kBassErrorNotPlaying = 24,
    kBassErrorIllegalParam = 20,
    kBassErrorNo3D = 21,
    kBassErrorDevice = 23,
    kBassErrorNotAvailable = 37,
};

// Signatures of the entry points the wrapper calls.
typedef BassBool(BASSAPI* BassInitProc)(int device, BassDword frequency, BassDword flags, void* window, const void* clsid);
typedef int32_t(BASSAPI* BassErrorGetCodeProc)();
typedef BassBool(BASSAPI* BassVoidProc)();           // BASS_Start, BASS_Stop, BASS_Free
typedef BassDword(BASSAPI* BassGetVolumeProc)();
typedef BassBool(BASSAPI* BassSetVolumeProc)(BassDword volume);
typedef BassBool(BASSAPI* BassSetConfigProc)(BassDword option, BassDword value);
typedef BassBool(BASSAPI* BassSet3DFactorsProc)(float distance, float rolloff, float doppler);
typedef BassBool(BASSAPI* BassSet3DPositionProc)(const BassVector3* position, const BassVector3* velocity,
                                                 const BassVector3* front, const BassVector3* top);
typedef void(BASSAPI* BassApply3DProc)();
typedef BassHandle(BASSAPI* BassSampleLoadProc)(BassBool memory, const void* file, BassQword offset, BassDword length,
                                                BassDword maxPlaybacks, BassDword flags);
typedef BassBool(BASSAPI* BassHandleProc)(BassHandle handle); // free, stop, pause of one handle
typedef BassBool(BASSAPI* BassSampleGetInfoProc)(BassHandle sample, BassSampleInfo* info);
typedef BassBool(BASSAPI* BassSampleSetInfoProc)(BassHandle sample, const BassSampleInfo* info);
typedef BassHandle(BASSAPI* BassSampleGetChannelProc)(BassHandle sample, BassBool onlyNew);
typedef BassHandle(BASSAPI* BassStreamCreateFileProc)(BassBool memory, const void* file, BassQword offset,
                                                      BassQword length, BassDword flags);
typedef BassDword(BASSAPI* BassChannelIsActiveProc)(BassHandle channel);
typedef BassBool(BASSAPI* BassChannelSetFlagsProc)(BassHandle channel, BassDword flags);
typedef BassBool(BASSAPI* BassChannelPlayProc)(BassHandle channel, BassBool restart);
typedef BassBool(BASSAPI* BassChannelSetAttributesProc)(BassHandle channel, int frequency, int volume, int pan);
typedef BassBool(BASSAPI* BassChannelSet3DAttributesProc)(BassHandle channel, int mode, float minDistance,
                                                          float maxDistance, int insideAngle, int outsideAngle,
                                                          int outsideVolume);
typedef BassBool(BASSAPI* BassChannelSet3DPositionProc)(BassHandle channel, const BassVector3* position,
                                                        const BassVector3* orientation, const BassVector3* velocity);
typedef BassHandle(BASSAPI* BassChannelSetSyncProc)(BassHandle channel, BassDword type, BassQword parameter,
                                                    BassSyncProc callback, BassDword user);
// Entry points bound but never called.
typedef void(BASSAPI* BassUnusedProc)();
