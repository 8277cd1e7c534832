#pragma once
// The sound device the engine plays through. The platform's output pulls mixed frames from
// AudioEngine::Render on a thread of its own between Open and Close.

#include <cstdint>

class AudioEngine;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Opens the device for 16-bit stereo at rate and starts pulling from engine; returns a
    // BassError code (kBassOk on success).
    virtual int32_t Open(AudioEngine& engine, uint32_t rate) = 0;
    // Stops pulling and closes the device; returns once the output thread has ended.
    virtual void Close() = 0;
};
