#pragma once
// One playback of a sample: the sample's decoded frames, shared by its playbacks, and the
// place this playback has reached.

#include <cstdint>
#include <memory>
#include <vector>

#include "audiolib/ChannelSource.h"

struct SampleData {
    std::vector<int16_t> pcm; // interleaved
    int channels = 0;
    uint32_t sampleRate = 0;
    size_t Frames() const { return channels > 0 ? pcm.size() / static_cast<size_t>(channels) : 0; }
};

class PcmVoice : public ChannelSource {
public:
    explicit PcmVoice(std::shared_ptr<const SampleData> data) : data_(std::move(data)) {}
    int Channels() const override { return data_->channels; }
    int Read(int16_t* out, int frames) override;
    bool Rewind() override {
        frame_ = 0;
        return true;
    }

private:
    std::shared_ptr<const SampleData> data_;
    size_t frame_ = 0;
};
