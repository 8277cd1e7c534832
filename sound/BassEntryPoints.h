#pragma once
// The table of the audio library's entry points, bound by name when the library is loaded.
// The wrapper calls the library only through these pointers.

#include "sound/BassApi.h"

// Every distinct entry-point name, in the order of the first binding pass, with the pointer
// type it is stored as (names the wrapper never calls keep the generic type).
#define BASS_ENTRY_POINTS(X) \
    X(BassSetConfigProc, BASS_SetConfig) \
    X(BassUnusedProc, BASS_GetConfig) \
    X(BassUnusedProc, BASS_GetVersion) \
    X(BassUnusedProc, BASS_GetDeviceDescription) \
    X(BassErrorGetCodeProc, BASS_ErrorGetCode) \
    X(BassInitProc, BASS_Init) \
    X(BassUnusedProc, BASS_SetDevice) \
    X(BassUnusedProc, BASS_GetDevice) \
    X(BassVoidProc, BASS_Free) \
    X(BassUnusedProc, BASS_GetDSoundObject) \
    X(BassUnusedProc, BASS_GetInfo) \
    X(BassUnusedProc, BASS_Update) \
    X(BassUnusedProc, BASS_GetCPU) \
    X(BassVoidProc, BASS_Start) \
    X(BassVoidProc, BASS_Stop) \
    X(BassUnusedProc, BASS_Pause) \
    X(BassSetVolumeProc, BASS_SetVolume) \
    X(BassGetVolumeProc, BASS_GetVolume) \
    X(BassSet3DFactorsProc, BASS_Set3DFactors) \
    X(BassUnusedProc, BASS_Get3DFactors) \
    X(BassSet3DPositionProc, BASS_Set3DPosition) \
    X(BassUnusedProc, BASS_Get3DPosition) \
    X(BassApply3DProc, BASS_Apply3D) \
    X(BassUnusedProc, BASS_SetEAXParameters) \
    X(BassUnusedProc, BASS_GetEAXParameters) \
    X(BassUnusedProc, BASS_MusicLoad) \
    X(BassUnusedProc, BASS_MusicFree) \
    X(BassUnusedProc, BASS_MusicGetName) \
    X(BassUnusedProc, BASS_MusicGetLength) \
    X(BassUnusedProc, BASS_MusicSetAttribute) \
    X(BassUnusedProc, BASS_MusicGetAttribute) \
    X(BassSampleLoadProc, BASS_SampleLoad) \
    X(BassUnusedProc, BASS_SampleCreate) \
    X(BassUnusedProc, BASS_SampleCreateDone) \
    X(BassHandleProc, BASS_SampleFree) \
    X(BassSampleGetInfoProc, BASS_SampleGetInfo) \
    X(BassSampleSetInfoProc, BASS_SampleSetInfo) \
    X(BassSampleGetChannelProc, BASS_SampleGetChannel) \
    X(BassHandleProc, BASS_SampleStop) \
    X(BassUnusedProc, BASS_StreamCreate) \
    X(BassStreamCreateFileProc, BASS_StreamCreateFile) \
    X(BassUnusedProc, BASS_StreamCreateURL) \
    X(BassUnusedProc, BASS_StreamCreateFileUser) \
    X(BassHandleProc, BASS_StreamFree) \
    X(BassUnusedProc, BASS_StreamGetLength) \
    X(BassUnusedProc, BASS_StreamGetTags) \
    X(BassUnusedProc, BASS_StreamGetFilePosition) \
    X(BassUnusedProc, BASS_RecordGetDeviceDescription) \
    X(BassUnusedProc, BASS_RecordInit) \
    X(BassUnusedProc, BASS_RecordSetDevice) \
    X(BassUnusedProc, BASS_RecordGetDevice) \
    X(BassUnusedProc, BASS_RecordFree) \
    X(BassUnusedProc, BASS_RecordGetInfo) \
    X(BassUnusedProc, BASS_RecordGetInputName) \
    X(BassUnusedProc, BASS_RecordSetInput) \
    X(BassUnusedProc, BASS_RecordGetInput) \
    X(BassUnusedProc, BASS_RecordStart) \
    X(BassUnusedProc, BASS_ChannelBytes2Seconds) \
    X(BassUnusedProc, BASS_ChannelSeconds2Bytes) \
    X(BassUnusedProc, BASS_ChannelGetDevice) \
    X(BassChannelIsActiveProc, BASS_ChannelIsActive) \
    X(BassUnusedProc, BASS_ChannelGetInfo) \
    X(BassChannelSetFlagsProc, BASS_ChannelSetFlags) \
    X(BassUnusedProc, BASS_ChannelPreBuf) \
    X(BassChannelPlayProc, BASS_ChannelPlay) \
    X(BassHandleProc, BASS_ChannelStop) \
    X(BassHandleProc, BASS_ChannelPause) \
    X(BassChannelSetAttributesProc, BASS_ChannelSetAttributes) \
    X(BassUnusedProc, BASS_ChannelGetAttributes) \
    X(BassUnusedProc, BASS_ChannelSlideAttributes) \
    X(BassUnusedProc, BASS_ChannelIsSliding) \
    X(BassChannelSet3DAttributesProc, BASS_ChannelSet3DAttributes) \
    X(BassUnusedProc, BASS_ChannelGet3DAttributes) \
    X(BassChannelSet3DPositionProc, BASS_ChannelSet3DPosition) \
    X(BassUnusedProc, BASS_ChannelGet3DPosition) \
    X(BassUnusedProc, BASS_ChannelSetPosition) \
    X(BassUnusedProc, BASS_ChannelGetPosition) \
    X(BassUnusedProc, BASS_ChannelGetLevel) \
    X(BassUnusedProc, BASS_ChannelGetData) \
    X(BassChannelSetSyncProc, BASS_ChannelSetSync) \
    X(BassUnusedProc, BASS_ChannelRemoveSync) \
    X(BassUnusedProc, BASS_ChannelSetDSP) \
    X(BassUnusedProc, BASS_ChannelRemoveDSP) \
    X(BassUnusedProc, BASS_ChannelSetFX) \
    X(BassUnusedProc, BASS_ChannelRemoveFX) \
    X(BassUnusedProc, BASS_ChannelSetEAXMix) \
    X(BassUnusedProc, BASS_ChannelGetEAXMix) \
    X(BassUnusedProc, BASS_ChannelSetLink) \
    X(BassUnusedProc, BASS_ChannelRemoveLink) \
    X(BassUnusedProc, BASS_FXSetParameters) \
    X(BassUnusedProc, BASS_FXGetParameters) \

struct BassEntryPoints {
#define BASS_DECLARE_ENTRY_POINT(type, name) type name;
    BASS_ENTRY_POINTS(BASS_DECLARE_ENTRY_POINT)
#undef BASS_DECLARE_ENTRY_POINT
};

extern BassEntryPoints g_BassEntryPoints;

// One name to look up and the pointer of the table it fills.
struct BassBinding {
    const char* name;
    void* slot; // address of a function pointer inside g_BassEntryPoints
};

constexpr int kBassFirstTableCount = 91;
constexpr int kBassSecondTableCount = 33;
constexpr int kBassCalledEntryPointCount = 28;

extern const BassBinding kBassFirstTable[kBassFirstTableCount];   // every name once
extern const BassBinding kBassSecondTable[kBassSecondTableCount]; // bound again right after
extern const BassBinding kBassCalledEntryPoints[kBassCalledEntryPointCount]; // what the wrapper calls

// Looks one name up in the loaded library; returns NULL when it is missing.
typedef BassUnusedProc (*BassResolveProc)(void* context, const char* name);

// Binds the first table in its order, then the second, storing each result (NULL included).
void BindBassEntryPoints(BassResolveProc resolve, void* context);
// Sets every pointer back to NULL.
void ClearBassEntryPoints();
// 1 when every entry point the wrapper calls is bound, else 0.
int BassEntryPointsUsable();
