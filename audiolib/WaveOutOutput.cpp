/*
 * Keeps a ring of buffers playing on the default wave device. Open prepares the device, the
 * buffers and an event, then starts a thread that fills and queues every buffer once and
 * afterwards refills those the device has finished. Close tells the thread to stop, waits for it
 * and only then releases what it was using.
 */
#include "audiolib/WaveOutOutput.h"

#include "audiolib/AudioEngine.h"

int32_t WaveOutOutput::Open(AudioEngine& engine, uint32_t rate) {
    if (waveOutGetNumDevs() == 0) return kBassErrorDevice;
    engine_ = &engine;
    // Auto-reset and initially unsignalled: a signal set while the thread is busy stays until its
    // next wait, so it isn't lost.
    bufferDone_ = CreateEventA(NULL, FALSE, FALSE, NULL);
    if (bufferDone_ == NULL) return kBassErrorMemory;
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = kOutputChannels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = 16;
    // Two channels of 16 bits make 4 bytes a frame, so 44100 Hz gives 176400 bytes a second.
    format.nBlockAlign = static_cast<WORD>(format.nChannels * format.wBitsPerSample / 8);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    if (waveOutOpen(&device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(bufferDone_), 0, CALLBACK_EVENT) !=
        MMSYSERR_NOERROR) {
        device_ = NULL;
        ReleaseDevice();
        return kBassErrorDriver;
    }
    for (int i = 0; i < kWaveBufferCount; ++i) {
        // Each buffer holds 2048 * 2 = 4096 samples, or 8192 bytes. The vector must not be resized
        // while the header points into it.
        buffers_[i].assign(static_cast<size_t>(kWaveBufferFrames) * kOutputChannels, 0);
        headers_[i] = WAVEHDR();
        headers_[i].lpData = reinterpret_cast<LPSTR>(buffers_[i].data());
        headers_[i].dwBufferLength = static_cast<DWORD>(buffers_[i].size() * sizeof(int16_t));
        if (waveOutPrepareHeader(device_, &headers_[i], sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
            ReleaseDevice();
            return kBassErrorDriver;
        }
    }
    stopping_ = 0;
    thread_ = CreateThread(NULL, 0, ThreadMain, this, 0, NULL);
    if (thread_ == NULL) {
        ReleaseDevice();
        return kBassErrorMemory;
    }
    return kBassOk;
}

// Does nothing when no thread is running, so a second call is harmless. The wait lasts until any
// Render in progress returns, so a caller holding a lock that Render needs could block here for
// ever.
void WaveOutOutput::Close() {
    if (thread_ == NULL) return;
    InterlockedExchange(&stopping_, 1);
    // Wakes the thread if it is waiting. stopping_ is set first, so the thread sees it on waking.
    SetEvent(bufferDone_);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = NULL;
    ReleaseDevice();
}

void WaveOutOutput::ReleaseDevice() {
    if (device_ != NULL) {
        waveOutReset(device_); // hands every queued buffer back
        for (WAVEHDR& header : headers_) waveOutUnprepareHeader(device_, &header, sizeof(WAVEHDR));
        waveOutClose(device_);
        device_ = NULL;
    }
    if (bufferDone_ != NULL) CloseHandle(bufferDone_);
    bufferDone_ = NULL;
}

DWORD WINAPI WaveOutOutput::ThreadMain(void* self) {
    static_cast<WaveOutOutput*>(self)->Pump();
    return 0;
}

void WaveOutOutput::Refill(WAVEHDR& header) {
    engine_->Render(reinterpret_cast<int16_t*>(header.lpData), kWaveBufferFrames);
    header.dwFlags &= ~WHDR_DONE;
    waveOutWrite(device_, &header, sizeof(WAVEHDR));
}

void WaveOutOutput::Pump() {
    for (WAVEHDR& header : headers_) Refill(header);
    while (!stopping_) {
        WaitForSingleObject(bufferDone_, INFINITE);
        if (stopping_) break;
        // Several buffers may finish before the thread wakes, yet leave a single signal, so every
        // header is checked.
        for (WAVEHDR& header : headers_) {
            if (header.dwFlags & WHDR_DONE) Refill(header);
        }
    }
}
