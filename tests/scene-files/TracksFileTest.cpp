// The camera tracks' binary and text forms: exact round trips, the layout, and damaged files
// refused with nothing half-loaded.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DamagedFiles.h"
#include "SceneFileSamples.h"
#include "TempFolder.h"
#include "scene/files/BinaryFields.h"
#include "scene/tracks/CamTracks.h"

namespace {

// Each call builds a fresh object with the nine sample tracks, so a test may change its own
// without touching what it compares against.
std::unique_ptr<CamTracks> SampleTracks() {
    auto tracks = std::make_unique<CamTracks>();
    samples::FillTracks(*tracks);
    return tracks;
}

// Compares just what the files store, so derived values such as segment counts are left to the
// callers. Floats are compared exactly, because both forms must bring back the same value and not
// a near one. A failed ASSERT leaves this helper only; the calling test runs on.
void ExpectSameTrackFields(const CamTracks& a, const CamTracks& b) {
    ASSERT_EQ(a.trackCount, b.trackCount);
    for (int t = 0; t < a.trackCount; ++t) {
        SCOPED_TRACE(t);
        const CamTrack& x = a.tracks[t];
        const CamTrack& y = b.tracks[t];
        EXPECT_EQ(x.loop, y.loop);
        EXPECT_EQ(x.objectOnly, y.objectOnly);
        ASSERT_EQ(x.keyCount, y.keyCount);
        for (int k = 0; k < x.keyCount; ++k) {
            EXPECT_EQ(x.keys[k].position, y.keys[k].position);
            EXPECT_EQ(x.keys[k].hasTarget, y.keys[k].hasTarget);
            // A key without a target has no target in the file, so whatever the two objects hold
            // there may differ.
            if (x.keys[k].hasTarget) {
                EXPECT_EQ(x.keys[k].target, y.keys[k].target);
            }
            EXPECT_EQ(x.keys[k].speed, y.keys[k].speed);
            EXPECT_EQ(x.keys[k].hold, y.keys[k].hold);
        }
    }
}

TEST(TracksFile, BinaryRoundTripIsByteExactAndReadyForMotion) {
    const auto original = SampleTracks();
    const std::vector<uint8_t> bytes = original->Serialize();
    auto loaded = std::make_unique<CamTracks>();
    // Any value but 0 would do here: the load must put it back to 0, which an untouched new object
    // could not prove.
    loaded->currentTrack = 4;
    ASSERT_EQ(loaded->ParseFile(bytes.data(), bytes.size()), 0);
    ExpectSameTrackFields(*original, *loaded);
    EXPECT_EQ(loaded->Serialize(), bytes);
    EXPECT_EQ(loaded->currentTrack, 0);
    // Arc lengths and usability come with the load: tracks of whole segments are usable,
    // the one-key and the empty track are not.
    for (int t = 0; t < loaded->trackCount; ++t) {
        const CamTrack& track = loaded->tracks[t];
        EXPECT_EQ(track.pathBuffer.id, -1);
        // Neighbouring segments share a key, so n segments take 3n + 1 keys: track 7 has 7 keys
        // and (7 - 1) / 3 = 2 segments, track 5 has one key and none.
        EXPECT_EQ(track.segmentCount, track.keyCount > 0 ? (track.keyCount - 1) / 3 : 0) << t;
        EXPECT_EQ(track.usable, track.keyCount >= 4 ? 1 : 0) << t;
        if (track.usable) {
            EXPECT_GT(track.segmentLength[0], 0.0f) << t;
        }
    }
}

TEST(TracksFile, LayoutOfOneTrack) {
    auto tracks = std::make_unique<CamTracks>();
    tracks->trackCount = 1;
    CamTrack& track = tracks->tracks[0];
    track.keyCount = 2;
    track.loop = 1;
    track.keys[0].hasTarget = 1;
    track.keys[0].target = D3DXVECTOR3(1.0f, 2.0f, 3.0f);
    const std::vector<uint8_t> bytes = tracks->Serialize();
    // The count takes 4 bytes and the track header 6. A key is 12 bytes of position, 1 of flag, 4
    // of speed and 4 of hold, which makes 21; a target adds 12 and makes 33.
    ASSERT_EQ(bytes.size(), 4u + 6u + 33u + 21u) << "a key takes 33 bytes with its target, 21 without";
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10),
              (std::vector<uint8_t>{1, 0, 0, 0, 2, 0, 0, 0, 1, 0})) << "count, keys, zero filler, loop, objectOnly";
    // Keys start at byte 10 and the flag follows the 12 bytes of position: byte 22 for the first
    // key, byte 10 + 33 + 12 = 55 for the second, which moves with the size of the first.
    EXPECT_EQ(bytes[10 + 12], 1) << "hasTarget";
    EXPECT_EQ(bytes[10 + 33 + 12], 0);
}

// Only 1 sets a flag; a hasTarget other than 1 brings no target bytes; the filler is ignored.
TEST(TracksFile, FlagBytesOtherThanOneReadAsClear) {
    ByteWriter file;
    file.Int32(1);
    file.U16(1);
    file.U16(0xCDAB);
    file.U8(2);
    file.U8(0xFF);
    for (float v : {1.0f, 2.0f, 3.0f}) file.Float32(v);
    // Only the 8 bytes of speed and hold follow. A reader that took 2 for a set flag would look
    // for 12 bytes of target and refuse the file.
    file.U8(2);
    file.Float32(0.5f);
    file.Float32(0.25f);
    const std::vector<uint8_t> bytes = file.Take();
    auto tracks = std::make_unique<CamTracks>();
    ASSERT_EQ(tracks->ParseFile(bytes.data(), bytes.size()), 0);
    const CamTrack& track = tracks->tracks[0];
    EXPECT_EQ(track.loop, 0);
    EXPECT_EQ(track.objectOnly, 0);
    EXPECT_EQ(track.keys[0].hasTarget, 0);
    EXPECT_EQ(track.keys[0].speed, 0.5f);
    EXPECT_EQ(track.keys[0].hold, 0.25f);
}

TEST(TracksFile, FullCapacityIsAccepted) {
    ByteWriter file;
    file.Int32(kMaxCamTracks);
    for (int t = 0; t < kMaxCamTracks; ++t) {
        // A U16 and a U32 make the 6-byte header: the zero U32 covers the filler, loop and
        // objectOnly. The filler has to be zero for the last check, since Serialize writes zeros
        // there whatever was read.
        file.U16(kMaxCamKeys);
        file.U32(0);
        for (int k = 0; k < kMaxCamKeys; ++k) {
            for (float v : {1.0f * k, 0.0f, 0.0f}) file.Float32(v);
            file.U8(0);
            file.Float32(1.0f);
            file.Float32(0.0f);
        }
    }
    const std::vector<uint8_t> bytes = file.Take();
    auto tracks = std::make_unique<CamTracks>();
    ASSERT_EQ(tracks->ParseFile(bytes.data(), bytes.size()), 0);
    EXPECT_EQ(tracks->trackCount, kMaxCamTracks);
    EXPECT_EQ(tracks->tracks[kMaxCamTracks - 1].keyCount, kMaxCamKeys);
    EXPECT_EQ(tracks->Serialize(), bytes);
}

// Writes the count and a single track header with no keys behind it, so both numbers can claim
// more than the bytes hold.
std::vector<uint8_t> OneTrackFile(int32_t trackCount, uint16_t keyCount) {
    ByteWriter file;
    file.Int32(trackCount);
    file.U16(keyCount);
    file.U32(0);
    return file.Take();
}

TEST(TracksFile, DamagedFilesAreRefusedAndChangeNothing) {
    auto small = std::make_unique<CamTracks>();
    samples::FillTracks(*small);
    small->trackCount = 2; // 4 and 7 keys, targets on some
    const std::vector<uint8_t> good = small->Serialize();

    std::vector<DamagedFile> cases = EveryCutOf(good);
    cases.push_back({"51 tracks", OneTrackFile(kMaxCamTracks + 1, 0)});
    cases.push_back({"negative track count", OneTrackFile(-1, 0)});
    cases.push_back({"151 keys", OneTrackFile(1, kMaxCamKeys + 1)});
    cases.push_back({"65535 keys", OneTrackFile(1, 0xFFFF)});

    // The object under attempt holds nine tracks while the damaged files come from two, so even
    // one track taken over before the refusal would show in the bytes. It is shared by all cases
    // and must come through each of them unchanged.
    const auto live = SampleTracks();
    live->currentTrack = 3;
    const std::vector<uint8_t> before = live->Serialize();
    for (const DamagedFile& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(live->ParseFile(c.bytes.data(), c.bytes.size()), E_FAIL);
        EXPECT_EQ(live->Serialize(), before);
        // The current track is not part of the file form, so comparing the bytes would not notice
        // a reset.
        EXPECT_EQ(live->currentTrack, 3);
    }
    EXPECT_EQ(live->ParseFile(nullptr, 0), E_FAIL);
}

TEST(TracksFile, SaveWritesTheBinaryFormAndReportsFailure) {
    TempFolder folder;
    const auto tracks = SampleTracks();
    const std::string path = folder.File("Cam_Tracks.evd");
    ASSERT_EQ(tracks->Save(path.c_str()), 0);
    EXPECT_EQ(ReadBytes(path), AsString(tracks->Serialize()));
    // The folder "missing" is never created, so the file cannot be opened for writing, and both
    // forms must report that.
    EXPECT_EQ(tracks->Save(folder.File("missing/Cam_Tracks.evd").c_str()), E_FAIL);
    EXPECT_EQ(tracks->SaveText(folder.File("missing/tracks.txt").c_str()), E_FAIL);
}

TEST(TracksText, LayoutOfOneTrack) {
    TempFolder folder;
    auto tracks = std::make_unique<CamTracks>();
    tracks->trackCount = 1;
    CamTrack& track = tracks->tracks[0];
    track.keyCount = 2;
    track.objectOnly = 1;
    // The initialiser does not follow the order of the file: its last member, 0.75 here, is
    // written before its second, which ends the key. The second key has a target of (1, 1, 1) with
    // its flag clear, and the expected text leaves it out.
    track.keys[0] = CamKey{D3DXVECTOR3(1.5f, 2.0f, -3.0f), 0.0f, 1, D3DXVECTOR3(4.0f, 5.0f, 0.1f), 0.75f};
    track.keys[1] = CamKey{D3DXVECTOR3(7.0f, 8.0f, 9.0f), 2.5f, 0, D3DXVECTOR3(1.0f, 1.0f, 1.0f), 0.0f};
    const std::string path = folder.File("tracks.txt");
    ASSERT_EQ(tracks->SaveText(path.c_str()), 0);
    // The first four lines are the track count, key count, loop and objectOnly. Nine significant
    // digits are enough to bring any float back exactly, hence 0.100000001 for 0.1f.
    EXPECT_EQ(ReadBytes(path), "1\n2\n0\n1\n"
                               "1.5 2 -3\n1\n4 5 0.100000001\n0.75\n0\n"
                               "7 8 9\n0\n0\n2.5\n");
}

TEST(TracksText, RoundTripKeepsEveryValueTrackSevenIncluded) {
    TempFolder folder;
    const auto original = SampleTracks();
    // Makes sure track 7 has keys to compare; the sample gives it 7, with a first speed of about
    // 0.874, well away from 25.
    ASSERT_GT(original->tracks[7].keyCount, 1);
    const std::string path = folder.File("tracks.txt");
    ASSERT_EQ(original->SaveText(path.c_str()), 0);
    auto loaded = std::make_unique<CamTracks>();
    loaded->currentTrack = 2;
    ASSERT_EQ(loaded->ParseText(path.c_str()), 0);
    ExpectSameTrackFields(*original, *loaded);
    EXPECT_EQ(loaded->tracks[7].keys[0].speed, original->tracks[7].keys[0].speed) << "not 25 for track 7";
    EXPECT_EQ(loaded->currentTrack, 0);
    EXPECT_EQ(loaded->tracks[1].usable, 1);
    const std::string again = folder.File("again.txt");
    ASSERT_EQ(loaded->SaveText(again.c_str()), 0);
    EXPECT_EQ(ReadBytes(again), ReadBytes(path));
}

TEST(TracksText, DamagedTextIsRefusedAndChangesNothing) {
    TempFolder folder;
    // The numbers stand in file order: in "1 1 0 0 1 2 3 1 4 5" the last 1 announces a target, and
    // only two of its three values follow. 4294967297 is 2^32 + 1, which would turn into a count
    // of 1 if cut to 32 bits.
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"empty", ""},
        {"51 tracks", "51"},
        {"negative count", "-1"},
        {"151 keys", "1 151 0 0"},
        {"ends inside a key", "1 1 0 0 1 2 3 1 4 5"},
        {"malformed float", "1 1 0 0 1 2 x 0 0.5 0"},
        {"flag not a number", "1 1 yes 0 1 2 3 0 0.5 0"},
        {"count over int32", "4294967297"},
        {"one track short", "2 1 0 0 1 2 3 0 0.5 0"},
    };
    const auto live = SampleTracks();
    ExpectTextsRefused(*live, cases, folder);
}

} // namespace
