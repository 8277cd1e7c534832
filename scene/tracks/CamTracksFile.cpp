// The two forms of the camera tracks. Both readers parse into a scratch copy of the tracks
// and replace the live ones only when the whole file was good, so a bad file changes nothing.
#include <algorithm>
#include <memory>
#include <string>

#include "scene/files/BinaryFields.h"
#include "scene/files/SafeFileWriter.h"
#include "scene/files/TextLines.h"
#include "scene/files/TextTokens.h"
#include "scene/tracks/CamTracks.h"

namespace {

using ParsedTracks = std::unique_ptr<CamTrack[]>;

// The array lives on the heap and frees itself when a reader returns early. make_unique
// value-initialises the records, so fields that the files do not carry start from their defaults.
ParsedTracks NewScratchTracks() { return std::make_unique<CamTrack[]>(kMaxCamTracks); }

// Replaces every track and computes the segment counts and arc lengths the motion needs.
void CommitTracks(CamTracks& owner, const ParsedTracks& parsed, int count) {
    // All records are copied, not just the first count, so nothing of the former tracks remains
    // behind the new ones.
    for (int t = 0; t < kMaxCamTracks; ++t) owner.tracks[t] = parsed[t];
    owner.trackCount = count;
    owner.currentTrack = 0;
    // This must follow the copy, because ComputeArcLengths reads the keys from the owner's own
    // records. A track with fewer than four keys gets no segment and is marked unusable.
    for (int t = 0; t < count; ++t) owner.ComputeArcLengths(t);
}

// The counts in use, kept within the records whatever an editor left in them.
int TracksInUse(const CamTracks& owner) { return std::clamp(owner.trackCount, 0, kMaxCamTracks); }
// The key count is unsigned, so only the upper bound needs enforcing.
int KeysInUse(const CamTrack& track) { return std::min<int>(track.keyCount, kMaxCamKeys); }

// Reads a 6-byte header, then 21 bytes for a key without a target or 33 for one with it. Four keys
// without targets thus take 6 + 4 * 21 = 90 bytes. Serialize writes the same layout, so the two
// must change together.
bool ReadBinaryTrack(ByteCursor& cursor, CamTrack& track) {
    const uint16_t keyCount = cursor.ReadLittleEndian16();
    cursor.Skip(2); // filler
    track.loop = cursor.ReadU8() == 1 ? 1 : 0;
    track.objectOnly = cursor.ReadU8() == 1 ? 1 : 0;
    // The key count is checked before the loop because it bounds the writes into track.keys.
    if (cursor.failed || keyCount > kMaxCamKeys) return false;
    track.keyCount = keyCount;
    for (int k = 0; k < keyCount; ++k) {
        CamKey& key = track.keys[k];
        key.position.x = ReadFloat32(cursor);
        key.position.y = ReadFloat32(cursor);
        key.position.z = ReadFloat32(cursor);
        key.hasTarget = cursor.ReadU8() == 1 ? 1 : 0;
        // The target is present in the file only when the flag is 1; reading it unconditionally
        // would shift every later field by 12 bytes.
        if (key.hasTarget) {
            key.target.x = ReadFloat32(cursor);
            key.target.y = ReadFloat32(cursor);
            key.target.z = ReadFloat32(cursor);
        }
        key.speed = ReadFloat32(cursor);
        key.hold = ReadFloat32(cursor);
        // One check covers all reads of this key, which relies on the cursor's failed flag staying
        // set once a read has failed.
        if (cursor.failed) return false;
    }
    return true;
}

// Any integer other than 1 reads as 0, as in the binary form. On failure the flag keeps its former
// value.
bool ReadFlag(TextTokenReader& reader, uint8_t& flag) {
    int32_t value;
    if (!reader.ReadInt(value)) return false;
    flag = value == 1 ? 1 : 0;
    return true;
}

// A failure can leave the vector partly filled, which does no harm because the callers fill
// scratch records.
bool ReadVector(TextTokenReader& reader, D3DXVECTOR3& v) {
    return reader.ReadFloat(v.x) && reader.ReadFloat(v.y) && reader.ReadFloat(v.z);
}

bool ReadTextTrack(TextTokenReader& reader, CamTrack& track) {
    int32_t keyCount;
    // The range is checked while the count is still 32 bits wide: narrowed first, 65540 would
    // become 4 and pass.
    if (!reader.ReadInt(keyCount) || keyCount < 0 || keyCount > kMaxCamKeys) return false;
    if (!ReadFlag(reader, track.loop) || !ReadFlag(reader, track.objectOnly)) return false;
    track.keyCount = static_cast<uint16_t>(keyCount);
    for (int k = 0; k < keyCount; ++k) {
        CamKey& key = track.keys[k];
        // The fields come in the binary form's order, without its filler, and SaveText must write
        // them in this same order.
        if (!ReadVector(reader, key.position) || !ReadFlag(reader, key.hasTarget)) return false;
        if (key.hasTarget && !ReadVector(reader, key.target)) return false;
        if (!reader.ReadFloat(key.speed) || !reader.ReadFloat(key.hold)) return false;
    }
    return true;
}

void WriteVectorLine(TextLineWriter& text, const D3DXVECTOR3& v) {
    text.Float(v.x);
    text.Float(v.y);
    text.Float(v.z);
    text.EndLine();
}

void WriteIntLine(TextLineWriter& text, int64_t value) {
    text.Int(value);
    text.EndLine();
}

void WriteFloatLine(TextLineWriter& text, float value) {
    text.Float(value);
    text.EndLine();
}

} // namespace

HRESULT CamTracks::ParseFile(const void* data, size_t size) {
    ByteCursor cursor(data, size);
    const int32_t count = ReadInt32(cursor);
    // A count of 0 is accepted and leaves the owner without tracks. Bytes after the last track are
    // not looked at.
    if (cursor.failed || count < 0 || count > kMaxCamTracks) return E_FAIL;
    const ParsedTracks parsed = NewScratchTracks();
    for (int t = 0; t < count; ++t)
        if (!ReadBinaryTrack(cursor, parsed[t])) return E_FAIL;
    CommitTracks(*this, parsed, count);
    return 0;
}

// Segment counts, arc lengths, selections and buffers are not written; the first two are computed
// again by CommitTracks.
std::vector<uint8_t> CamTracks::Serialize() const {
    ByteWriter out;
    const int count = TracksInUse(*this);
    out.Int32(count);
    for (int t = 0; t < count; ++t) {
        const CamTrack& track = tracks[t];
        const int keyCount = KeysInUse(track);
        out.U16(static_cast<uint16_t>(keyCount));
        out.U16(0); // filler
        out.U8(track.loop ? 1 : 0);
        out.U8(track.objectOnly ? 1 : 0);
        for (int k = 0; k < keyCount; ++k) {
            const CamKey& key = track.keys[k];
            out.Float32(key.position.x);
            out.Float32(key.position.y);
            out.Float32(key.position.z);
            out.U8(key.hasTarget ? 1 : 0);
            // The target must be written under the same condition as the flag, since the reader
            // decides from the flag whether 12 more bytes follow.
            if (key.hasTarget) {
                out.Float32(key.target.x);
                out.Float32(key.target.y);
                out.Float32(key.target.z);
            }
            out.Float32(key.speed);
            out.Float32(key.hold);
        }
    }
    return out.Take();
}

// The whole image is built in memory before the file is touched, and the writer's result goes
// straight to the caller.
HRESULT CamTracks::Save(const char* path) const {
    const std::vector<uint8_t> bytes = Serialize();
    return WriteFileReplacing(path, bytes.data(), bytes.size(), FileForm::Binary);
}

HRESULT CamTracks::SaveText(const char* path) const {
    TextLineWriter text;
    const int count = TracksInUse(*this);
    WriteIntLine(text, count);
    for (int t = 0; t < count; ++t) {
        const CamTrack& track = tracks[t];
        const int keyCount = KeysInUse(track);
        WriteIntLine(text, keyCount);
        WriteIntLine(text, track.loop ? 1 : 0);
        WriteIntLine(text, track.objectOnly ? 1 : 0);
        for (int k = 0; k < keyCount; ++k) {
            const CamKey& key = track.keys[k];
            WriteVectorLine(text, key.position);
            WriteIntLine(text, key.hasTarget ? 1 : 0);
            // A key without a target gets no target line at all, matching the conditional read in
            // ReadTextTrack.
            if (key.hasTarget) WriteVectorLine(text, key.target);
            WriteFloatLine(text, key.speed);
            WriteFloatLine(text, key.hold);
        }
    }
    const std::string& bytes = text.Text();
    return WriteFileReplacing(path, bytes.data(), bytes.size(), FileForm::Text);
}

HRESULT CamTracks::ParseText(const char* path) {
    TextTokenReader reader;
    int32_t count;
    // The order of the tests matters: count has no value until ReadInt succeeds, so the range
    // tests come last.
    if (!reader.LoadFile(path) || !reader.ReadInt(count) || count < 0 || count > kMaxCamTracks) return E_FAIL;
    const ParsedTracks parsed = NewScratchTracks();
    for (int t = 0; t < count; ++t)
        if (!ReadTextTrack(reader, parsed[t])) return E_FAIL;
    CommitTracks(*this, parsed, count);
    return 0;
}
