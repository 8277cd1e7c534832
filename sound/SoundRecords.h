#pragma once
// The sound wrapper's lists of loaded samples and streams, addressed by index.

#include <cstdint>
#include <vector>

#include "sound/BassApi.h"

constexpr int kSoundNameLength = 128; // bytes of a record's name, terminator included

struct SampleRecord {
    BassHandle handle;       // 0 when the library refused the sample
    char name[kSoundNameLength]; // the file name, or "Sample" for one loaded from memory
    uint8_t loaded;          // 1 when handle is not 0
    BassHandle channel;      // the channel last started, 0 before
    float position[3];
    float velocity[3];

    SampleRecord() {} // every field is filled by the loader
};

struct StreamRecord {
    BassHandle handle;       // 0 when the library refused the stream
    char name[kSoundNameLength]; // the file name, or "Stream" for one created from memory
    uint8_t loaded;
    float position[3];
    float velocity[3];

    StreamRecord() {} // every field is filled by the loader
};

extern std::vector<SampleRecord> g_SoundSamples;
extern std::vector<StreamRecord> g_SoundStreams;
