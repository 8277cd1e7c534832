#pragma once
// The default wave output: a few buffers kept queued on the device, refilled from the
// engine's mixer by a thread of its own.

#include <windows.h>
#include <mmsystem.h>

#include <vector>

#include "audiolib/AudioOutput.h"

constexpr int kWaveBufferCount = 4;
constexpr int kWaveBufferFrames = 2048; // about 46 ms at 44100 Hz

class WaveOutOutput : public AudioOutput {
public:
    int32_t Open(AudioEngine& engine, uint32_t rate) override;
    void Close() override;

private:
    static DWORD WINAPI ThreadMain(void* self);
    void Pump();
    void Refill(WAVEHDR& header);
    void ReleaseDevice();

    AudioEngine* engine_ = nullptr;
    HWAVEOUT device_ = NULL;
    HANDLE bufferDone_ = NULL; // signalled by the device as buffers finish
    HANDLE thread_ = NULL;
    volatile LONG stopping_ = 0;
    WAVEHDR headers_[kWaveBufferCount] = {};
    std::vector<int16_t> buffers_[kWaveBufferCount];
};
