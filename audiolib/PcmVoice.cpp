/*
 * Hands out the next run of a shared sample's frames and moves this playback's own place on,
 * giving 0 once the end is reached.
 */
#include "audiolib/PcmVoice.h"

#include <algorithm>

int PcmVoice::Read(int16_t* out, int frames) {
    const size_t left = data_->Frames() - frame_;
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
    const size_t count = std::min(left, static_cast<size_t>(frames < 0 ? 0 : frames));
    const size_t channels = static_cast<size_t>(data_->channels);
    std::copy_n(data_->pcm.begin() + static_cast<std::ptrdiff_t>(frame_ * channels), count * channels, out);
    frame_ += count;
    return static_cast<int>(count);
}
