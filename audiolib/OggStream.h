#pragma once
// One Ogg Vorbis stream decoded to interleaved 16-bit PCM, from memory or from a file.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audiolib/ChannelSource.h"

struct stb_vorbis;

constexpr uint64_t kMaxStreamFileBytes = 256u * 1024u * 1024u; // a file stream is read whole

class OggStream : public ChannelSource {
public:
    OggStream() = default;
    ~OggStream() override;
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // Decodes from the caller's memory, which must stay valid while the stream is open.
    // Return a BassError code (kBassOk on success).
    int32_t OpenMemory(const uint8_t* data, size_t size);
    // Reads length bytes (0: to the end) from offset of the file, then decodes from that copy.
    int32_t OpenFile(const char* path, uint64_t offset, uint64_t length);

    int Channels() const override { return channels_; }
    uint32_t SampleRate() const { return sampleRate_; }

    // Up to frames frames of Channels() interleaved samples; 0 at the end of the stream.
    int Read(int16_t* out, int frames) override;
    // Back to the first frame.
    bool Rewind() override;

private:
    stb_vorbis* vorbis_ = nullptr;
    int channels_ = 0;
    uint32_t sampleRate_ = 0;
    std::vector<uint8_t> fileBytes_;
};
