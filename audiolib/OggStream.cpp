/*
 * Wraps one stb_vorbis decoder that reads compressed bytes held in memory. Opening a file first
 * loads the wanted range into fileBytes_ and then takes the same path as opening a memory block. A
 * non-null vorbis_ marks the stream as open: opening again is refused, while Read and Rewind on an
 * unopened stream report 0 and false.
 */
#include "audiolib/OggStream.h"

#include <climits>
#include <cstdio>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "sound/BassApi.h"

OggStream::~OggStream() {
    // Runs before the members are destroyed, so the decoder is closed while fileBytes_, which it
    // may be reading from, still exists.
    if (vorbis_ != nullptr) stb_vorbis_close(vorbis_);
}

int32_t OggStream::OpenMemory(const uint8_t* data, size_t size) {
    if (vorbis_ != nullptr) return kBassErrorAlready;
    // The decoder takes the size as an int, so a larger block is refused before the cast could
    // change its value.
    if (data == nullptr || size == 0 || size > INT_MAX) return kBassErrorIllegalParam;
    int error = 0;
    vorbis_ = stb_vorbis_open_memory(data, static_cast<int>(size), &error, nullptr);
    if (vorbis_ == nullptr) return kBassErrorFormat;
    stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
    channels_ = info.channels;
    sampleRate_ = info.sample_rate;
    return kBassOk;
}

namespace {
struct FileCloser {
    FILE* file;
    ~FileCloser() {
        if (file != nullptr) std::fclose(file);
    }
};
} // namespace

static bool ReadFileRange(const char* path, uint64_t offset, uint64_t length, std::vector<uint8_t>& bytes) {
    FileCloser closer{std::fopen(path, "rb")};
    FILE* file = closer.file;
    if (file == nullptr || std::fseek(file, 0, SEEK_END) != 0) return false;
    long end = std::ftell(file);
    if (end < 0 || offset >= static_cast<uint64_t>(end)) return false;
    uint64_t available = static_cast<uint64_t>(end) - offset;
    // A length of 0 or one past the end is cut to what the file has. For a 1000-byte file and
    // offset 900, available is 100: length 0 or 500 gives 100, length 40 gives 40.
    uint64_t want = (length == 0 || length > available) ? available : length;
    if (want > kMaxStreamFileBytes || std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) return false;
    bytes.resize(static_cast<size_t>(want));
    return std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

int32_t OggStream::OpenFile(const char* path, uint64_t offset, uint64_t length) {
    if (vorbis_ != nullptr) return kBassErrorAlready;
    if (path == nullptr) return kBassErrorIllegalParam;
    if (!ReadFileRange(path, offset, length, fileBytes_)) return kBassErrorFileOpen;
    return OpenMemory(fileBytes_.data(), fileBytes_.size());
}

int OggStream::Read(int16_t* out, int frames) {
    if (vorbis_ == nullptr || frames <= 0) return 0;
    // The decoder wants the room in 16-bit values but returns frames: 512 stereo frames are asked
    // for as 1024 and come back as at most 512.
    return stb_vorbis_get_samples_short_interleaved(vorbis_, channels_, out, frames * channels_);
}

bool OggStream::Rewind() { return vorbis_ != nullptr && stb_vorbis_seek_start(vorbis_) != 0; }
