#pragma once
// Where a playing channel takes its frames from: a decoded Ogg stream or a sample in memory.

#include <cstdint>

class ChannelSource {
public:
    virtual ~ChannelSource() = default;
    virtual int Channels() const = 0;
    // Up to frames frames of Channels() interleaved samples; 0 at the end.
    virtual int Read(int16_t* out, int frames) = 0;
    // Back to the first frame.
    virtual bool Rewind() = 0;
};
