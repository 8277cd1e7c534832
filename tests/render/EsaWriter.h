#pragma once
// Writes .esa animation bytes field by field, as the animation reader expects them, for the
// tests, the device tests and the fuzz seeds. The *Override fields write a count other than
// the real one, to build corrupt files.
#include <array>
#include <cstdint>
#include <vector>

#include "render/EmdWriter.h"

namespace esa {

struct PositionKey {
    uint32_t time;
    std::array<float, 3> position;
};

struct RotationKey {
    uint32_t time;
    std::array<float, 4> rotation; // x, y, z, w
};

struct Track {
    std::vector<PositionKey> positions;
    std::vector<RotationKey> rotations;
    int64_t positionCountOverride = -1;
    int64_t rotationCountOverride = -1;
};

struct Animation {
    char magic[4] = {'e', 's', 'a', '\0'};
    uint16_t version = 0x0300;
    uint32_t length = 0;
    uint32_t keyStep = 0;
    std::vector<Track> tracks; // one per bone of the mesh it is loaded into
};

inline std::vector<uint8_t> Write(const Animation& animation) {
    emd::Writer out;
    out.bytes.insert(out.bytes.end(), animation.magic, animation.magic + 4);
    out.U16(animation.version);
    out.U32(animation.length);
    out.U32(animation.keyStep);
    for (const Track& track : animation.tracks) {
        out.Count(track.positions.size(), track.positionCountOverride);
        for (const PositionKey& key : track.positions) {
            out.U32(key.time);
            out.Floats(key.position.data(), 3);
        }
        out.Count(track.rotations.size(), track.rotationCountOverride);
        for (const RotationKey& key : track.rotations) {
            out.U32(key.time);
            out.Floats(key.rotation.data(), 4);
        }
    }
    return out.bytes;
}

// A track of keys every step from 0 to length, all at one translation and no rotation.
inline Track StillTrack(uint32_t length, uint32_t step, std::array<float, 3> position) {
    Track track;
    for (uint32_t t = 0; t <= length; t += step) {
        track.positions.push_back({t, position});
        track.rotations.push_back({t, {0.0f, 0.0f, 0.0f, 1.0f}});
    }
    return track;
}

} // namespace esa
