// The .esa animation reader: a header, then one track per bone of the mesh, each a list of
// position keys and a list of rotation keys. Every count is checked against the bytes left,
// so a truncated file or an impossible count is refused before anything is appended.
#include <cstdlib>
#include <cstring>

#include "base/ByteCursor.h"
#include "render/Model.h"
#include "render/ModelFile.h"

namespace {

constexpr size_t kPositionKeyBytes = 4 + 3 * 4;
constexpr size_t kRotationKeyBytes = 4 + 4 * 4;
constexpr size_t kTrackBytes = 4 + 4; // two empty key lists

// A count whose elements of elementBytes each fit in the bytes left.
bool ReadKeyCount(ByteCursor& in, size_t elementBytes, uint32_t* count) {
    *count = in.ReadLittleEndian32();
    return !in.failed && *count <= in.Remaining() / elementBytes;
}

bool ReadTrack(ByteCursor& in, BoneTrack* track) {
    uint32_t count;
    if (!ReadKeyCount(in, kPositionKeyBytes, &count)) return false;
    track->positionKeys.resize(count);
    for (PositionKey& key : track->positionKeys) {
        key.time = static_cast<int>(in.ReadLittleEndian32());
        const float x = in.ReadLittleEndianFloat();
        const float y = in.ReadLittleEndianFloat();
        key.position = D3DXVECTOR3(x, y, in.ReadLittleEndianFloat());
    }
    track->positionKeyCount = static_cast<int>(count);

    if (!ReadKeyCount(in, kRotationKeyBytes, &count)) return false;
    track->rotationKeys.resize(count);
    for (RotationKey& key : track->rotationKeys) {
        key.time = static_cast<int>(in.ReadLittleEndian32());
        const float x = in.ReadLittleEndianFloat();
        const float y = in.ReadLittleEndianFloat();
        const float z = in.ReadLittleEndianFloat();
        key.rotation = D3DXQUATERNION(x, y, z, in.ReadLittleEndianFloat());
    }
    track->rotationKeyCount = static_cast<int>(count);
    return !in.failed;
}

} // namespace

bool Model::ReadAnimation(const void* data, size_t size) {
    ByteCursor in(data, size);
    const uint8_t* magic = in.Take(4);
    if (!magic || std::memcmp(magic, "esa", 4) != 0) return false;
    if (in.ReadLittleEndian16() != kEsaVersion) return false;

    ModelAnimation animation;
    animation.length = static_cast<int>(in.ReadLittleEndian32());
    animation.keyStep = static_cast<int>(in.ReadLittleEndian32());
    if (in.failed) return false;
    if (boneCount > 0 && static_cast<size_t>(boneCount) > in.Remaining() / kTrackBytes) return false;
    animation.tracks.resize(boneCount > 0 ? static_cast<size_t>(boneCount) : 0);
    for (BoneTrack& track : animation.tracks)
        if (!ReadTrack(in, &track)) return false;

    animations.push_back(std::move(animation));
    ++animationCount;
    animTime = 0.0f;
    return true;
}

HRESULT Model::LoadAnimation(const char* path, void* buffer, size_t size) {
    if (!buffer) {
        buffer = ReadModelFile(path, &size);
        if (!buffer) return E_FAIL;
    }
    const bool read = ReadAnimation(buffer, size);
    std::free(buffer);
    return read ? S_OK : E_FAIL;
}
