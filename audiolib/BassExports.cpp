// The audio library's exported entry points: each one a call into the engine. Names the
// system binds but never calls are exported as entry points that fail harmlessly (result 0,
// error code "not available"), so that every binding succeeds.

#include <windows.h>

#include "audiolib/AudioEngine.h"
#include "audiolib/WaveOutOutput.h"
#include "sound/BassApi.h"

// C linkage drops C++ name mangling, so the exported names carry no parameter types. It also means
// an entry point can't be overloaded: each name stands for one function.
#define BASS_EXPORT extern "C" __declspec(dllexport)

// The order of these two lines matters. Statics in one file are built top to bottom and destroyed
// in reverse, so the output exists before the engine takes its reference and is still there while
// the engine is torn down.
static WaveOutOutput g_Output;
static AudioEngine g_Engine(g_Output);

// The three unnamed arguments stay in the signature because callers pass them, but their values
// are dropped here: only the device number and the mixing frequency reach the engine.
BASS_EXPORT BassBool BASSAPI BASS_Init(int device, BassDword frequency, BassDword, void*, const void*) {
    // 3D is accepted at open (the wrapper asks for it) but never rendered: the 3D calls fail.
    return g_Engine.Init(device, frequency);
}
BASS_EXPORT BassBool BASSAPI BASS_Free() { return g_Engine.Free(); }
BASS_EXPORT BassBool BASSAPI BASS_Start() { return g_Engine.Start(); }
BASS_EXPORT BassBool BASSAPI BASS_Stop() { return g_Engine.Stop(); }
// The engine keeps one code for the whole library, not one per thread, so a caller reads it
// straight after the call that failed, before another entry point can replace it.
BASS_EXPORT int32_t BASSAPI BASS_ErrorGetCode() { return g_Engine.ErrorCode(); }
BASS_EXPORT BassDword BASSAPI BASS_GetVolume() { return g_Engine.GetVolume(); }
BASS_EXPORT BassBool BASSAPI BASS_SetVolume(BassDword volume) { return g_Engine.SetVolume(volume); }
BASS_EXPORT BassBool BASSAPI BASS_SetConfig(BassDword option, BassDword value) { return g_Engine.SetConfig(option, value); }

// Refused with the "no 3D" code instead of "not available", so a caller can tell missing 3D
// support from an entry point that isn't offered at all.
BASS_EXPORT BassBool BASSAPI BASS_Set3DFactors(float, float, float) { return g_Engine.Refuse(kBassErrorNo3D); }
BASS_EXPORT BassBool BASSAPI BASS_Set3DPosition(const BassVector3*, const BassVector3*, const BassVector3*,
                                                const BassVector3*) {
    return g_Engine.Refuse(kBassErrorNo3D);
}
// There is no result to return, so this does nothing and, unlike the 3D calls above, leaves the
// stored error code as it was.
BASS_EXPORT void BASSAPI BASS_Apply3D() {}

// memory decides how file is read: any nonzero value means a block of bytes, 0 means a path.
// Comparing with 0 turns the integer flag into a bool, so 2 counts as true just as 1 does. length
// is 32 bits here but 64 bits for a stream.
BASS_EXPORT BassHandle BASSAPI BASS_SampleLoad(BassBool memory, const void* file, BassQword offset, BassDword length,
                                               BassDword maxPlaybacks, BassDword flags) {
    return g_Engine.LoadSample(memory != 0, file, offset, length, maxPlaybacks, flags);
}
BASS_EXPORT BassBool BASSAPI BASS_SampleFree(BassHandle sample) { return g_Engine.FreeSample(sample); }
BASS_EXPORT BassBool BASSAPI BASS_SampleGetInfo(BassHandle sample, BassSampleInfo* info) {
    return g_Engine.GetSampleInfo(sample, info);
}
BASS_EXPORT BassBool BASSAPI BASS_SampleSetInfo(BassHandle sample, const BassSampleInfo* info) {
    return g_Engine.SetSampleInfo(sample, info);
}
// The handle returned names a playback, not the sample. Pass it to the BASS_Channel calls; the
// BASS_Sample calls keep taking the sample's own handle.
BASS_EXPORT BassHandle BASSAPI BASS_SampleGetChannel(BassHandle sample, BassBool onlyNew) {
    return g_Engine.SampleChannel(sample, onlyNew != 0);
}
BASS_EXPORT BassBool BASSAPI BASS_SampleStop(BassHandle sample) { return g_Engine.StopSample(sample); }

// With memory nonzero, OggStream decodes straight from the block and takes no copy, so the caller
// keeps those bytes alive until the stream is freed by BASS_StreamFree or BASS_Free.
BASS_EXPORT BassHandle BASSAPI BASS_StreamCreateFile(BassBool memory, const void* file, BassQword offset,
                                                     BassQword length, BassDword flags) {
    return g_Engine.CreateStream(memory != 0, file, offset, length, flags);
}
BASS_EXPORT BassBool BASSAPI BASS_StreamFree(BassHandle stream) { return g_Engine.FreeStream(stream); }

// Returns a state code, not a yes or no, so compare it with the kBassActive constants. Streams and
// sample playbacks share the engine's channel table, so this and the calls below take either kind
// of handle.
BASS_EXPORT BassDword BASSAPI BASS_ChannelIsActive(BassHandle channel) { return g_Engine.IsActive(channel); }
BASS_EXPORT BassBool BASSAPI BASS_ChannelSetFlags(BassHandle channel, BassDword flags) {
    return g_Engine.SetFlags(channel, flags);
}
BASS_EXPORT BassBool BASSAPI BASS_ChannelPlay(BassHandle channel, BassBool restart) {
    return g_Engine.Play(channel, restart != 0);
}
BASS_EXPORT BassBool BASSAPI BASS_ChannelStop(BassHandle channel) { return g_Engine.StopChannel(channel); }
BASS_EXPORT BassBool BASSAPI BASS_ChannelPause(BassHandle channel) { return g_Engine.Pause(channel); }
// The three values go on unchanged; no range is applied at this level, so a change to the accepted
// frequency, volume or pan belongs in the engine.
BASS_EXPORT BassBool BASSAPI BASS_ChannelSetAttributes(BassHandle channel, int frequency, int volume, int pan) {
    return g_Engine.SetAttributes(channel, frequency, volume, pan);
}
// Fails whatever the handle is, but the code differs: a bad handle is reported as such first, and
// only a known channel gets the "no 3D" code.
BASS_EXPORT BassBool BASSAPI BASS_ChannelSet3DAttributes(BassHandle channel, int, float, float, int, int, int) {
    return g_Engine.RefuseOn(channel, kBassErrorNo3D);
}
BASS_EXPORT BassBool BASSAPI BASS_ChannelSet3DPosition(BassHandle channel, const BassVector3*, const BassVector3*,
                                                       const BassVector3*) {
    return g_Engine.RefuseOn(channel, kBassErrorNo3D);
}
// The refusal's 0 doubles as the null sync handle. The callback is dropped here, so it never runs,
// and a caller that waits for the end of a sound has to ask BASS_ChannelIsActive instead.
BASS_EXPORT BassHandle BASSAPI BASS_ChannelSetSync(BassHandle channel, BassDword, BassQword, BassSyncProc, BassDword) {
    return g_Engine.RefuseOn(channel, kBassErrorNotAvailable);
}

// Bound, never called: whatever arguments the caller passes are left alone.
#define BASS_NOT_OFFERED(name) \
    BASS_EXPORT BassDword BASSAPI name() { return g_Engine.Refuse(kBassErrorNotAvailable); }
// Each line below expands to a whole exported function, which is why none ends in a semicolon. To
// offer one of these names for real, take its line out first, since a second definition of the
// same name does not compile.
BASS_NOT_OFFERED(BASS_GetConfig)
BASS_NOT_OFFERED(BASS_GetVersion)
BASS_NOT_OFFERED(BASS_GetDeviceDescription)
BASS_NOT_OFFERED(BASS_SetDevice)
BASS_NOT_OFFERED(BASS_GetDevice)
BASS_NOT_OFFERED(BASS_GetDSoundObject)
BASS_NOT_OFFERED(BASS_GetInfo)
BASS_NOT_OFFERED(BASS_Update)
BASS_NOT_OFFERED(BASS_GetCPU)
BASS_NOT_OFFERED(BASS_Pause)
BASS_NOT_OFFERED(BASS_Get3DFactors)
BASS_NOT_OFFERED(BASS_Get3DPosition)
BASS_NOT_OFFERED(BASS_SetEAXParameters)
BASS_NOT_OFFERED(BASS_GetEAXParameters)
BASS_NOT_OFFERED(BASS_MusicLoad)
BASS_NOT_OFFERED(BASS_MusicFree)
BASS_NOT_OFFERED(BASS_MusicGetName)
BASS_NOT_OFFERED(BASS_MusicGetLength)
BASS_NOT_OFFERED(BASS_MusicSetAttribute)
BASS_NOT_OFFERED(BASS_MusicGetAttribute)
BASS_NOT_OFFERED(BASS_SampleCreate)
BASS_NOT_OFFERED(BASS_SampleCreateDone)
BASS_NOT_OFFERED(BASS_StreamCreate)
BASS_NOT_OFFERED(BASS_StreamCreateURL)
BASS_NOT_OFFERED(BASS_StreamCreateFileUser)
BASS_NOT_OFFERED(BASS_StreamGetLength)
BASS_NOT_OFFERED(BASS_StreamGetTags)
BASS_NOT_OFFERED(BASS_StreamGetFilePosition)
BASS_NOT_OFFERED(BASS_RecordGetDeviceDescription)
BASS_NOT_OFFERED(BASS_RecordInit)
BASS_NOT_OFFERED(BASS_RecordSetDevice)
BASS_NOT_OFFERED(BASS_RecordGetDevice)
BASS_NOT_OFFERED(BASS_RecordFree)
BASS_NOT_OFFERED(BASS_RecordGetInfo)
BASS_NOT_OFFERED(BASS_RecordGetInputName)
BASS_NOT_OFFERED(BASS_RecordSetInput)
BASS_NOT_OFFERED(BASS_RecordGetInput)
BASS_NOT_OFFERED(BASS_RecordStart)
BASS_NOT_OFFERED(BASS_ChannelBytes2Seconds)
BASS_NOT_OFFERED(BASS_ChannelSeconds2Bytes)
BASS_NOT_OFFERED(BASS_ChannelGetDevice)
BASS_NOT_OFFERED(BASS_ChannelGetInfo)
BASS_NOT_OFFERED(BASS_ChannelPreBuf)
BASS_NOT_OFFERED(BASS_ChannelGetAttributes)
BASS_NOT_OFFERED(BASS_ChannelSlideAttributes)
BASS_NOT_OFFERED(BASS_ChannelIsSliding)
BASS_NOT_OFFERED(BASS_ChannelGet3DAttributes)
BASS_NOT_OFFERED(BASS_ChannelGet3DPosition)
BASS_NOT_OFFERED(BASS_ChannelSetPosition)
BASS_NOT_OFFERED(BASS_ChannelGetPosition)
BASS_NOT_OFFERED(BASS_ChannelGetLevel)
BASS_NOT_OFFERED(BASS_ChannelGetData)
BASS_NOT_OFFERED(BASS_ChannelRemoveSync)
BASS_NOT_OFFERED(BASS_ChannelSetDSP)
BASS_NOT_OFFERED(BASS_ChannelRemoveDSP)
BASS_NOT_OFFERED(BASS_ChannelSetFX)
BASS_NOT_OFFERED(BASS_ChannelRemoveFX)
BASS_NOT_OFFERED(BASS_ChannelSetEAXMix)
BASS_NOT_OFFERED(BASS_ChannelGetEAXMix)
BASS_NOT_OFFERED(BASS_ChannelSetLink)
BASS_NOT_OFFERED(BASS_ChannelRemoveLink)
BASS_NOT_OFFERED(BASS_FXSetParameters)
BASS_NOT_OFFERED(BASS_FXGetParameters)
