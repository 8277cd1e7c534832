// The map's binary and text forms: exact round trips, the loaded values that Save keeps,
// instances of a missing model skipped and track indices kept as written, and damaged files
// refused with nothing half-loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "DamagedFiles.h"
#include "SceneFileSamples.h"
#include "TempFolder.h"
#include "scene/files/BinaryFields.h"
#include "scene/map/SceneMap.h"
#include "scene/tracks/CamTracks.h"

namespace {

// These tests drive SceneMap's readers and writers through a sample map whose contents are known,
// and compare maps mostly by the bytes Serialize gives. The fixture holds one set of tracks and
// one filled map; fresh maps made beside them take the bytes or text and are checked against the
// original. A refused read is judged on a map that already holds contents, since it must leave
// them as they were. The tracks have to outlive every map that points at them.
class MapFileTest : public ::testing::Test {
protected:
    // The tracks are made first because NewMap stores their address in the map it returns; built
    // the other way round, original would hold a null pointer.
    void SetUp() override {
        tracks = std::make_unique<CamTracks>();
        samples::FillTracks(*tracks); // track 1: two segments
        original = NewMap();
        samples::FillMap(*original);
    }

    // The map only borrows the tracks through a raw pointer, so what is returned must not be kept
    // beyond the fixture.
    std::unique_ptr<SceneMap> NewMap() const {
        auto map = std::make_unique<SceneMap>();
        map->camTracks = tracks.get();
        return map;
    }

    // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns one. A refused read is therefore recorded as a failure and the map is
    // still handed back.
    std::unique_ptr<SceneMap> Loaded(const std::vector<uint8_t>& bytes) const {
        auto map = NewMap();
        EXPECT_EQ(map->ParseFile(bytes.data(), bytes.size()), 0);
        return map;
    }

    // Declared before original, so it is destroyed after it and the map's pointer to the tracks
    // stays valid until the map is gone.
    std::unique_ptr<CamTracks> tracks;
    std::unique_ptr<SceneMap> original;
};

TEST_F(MapFileTest, BinaryRoundTripIsByteExact) {
    const std::vector<uint8_t> bytes = original->Serialize();
    // Two four-byte counts and four fixed-size instance records; the loop adds, for each model,
    // both names with their two terminators and a four-byte alphaRef. For the sample that is 8 +
    // 52 letters + 3 * 6 = 78 bytes besides the records.
    size_t expected = 4 + 4 + kMapInstanceRecordBytes * 4;
    for (int m = 0; m < original->modelCount; ++m)
        expected += std::strlen(original->models[m].meshName) + std::strlen(original->models[m].animName) + 2 + 4;
    EXPECT_EQ(bytes.size(), expected);

    auto map = NewMap();
    // Values other than the defaults, so that the checks for 0 and -1 below show that a successful
    // read resets the selection.
    map->currentModel = 2;
    map->selectedInstance = 1;
    ASSERT_EQ(map->ParseFile(bytes.data(), bytes.size()), 0);
    EXPECT_EQ(map->Serialize(), bytes);
    EXPECT_EQ(map->currentModel, 0);
    EXPECT_EQ(map->selectedInstance, -1);
    ASSERT_EQ(map->modelCount, 3);
    EXPECT_STREQ(map->models[1].meshFolder, "Meshes\\");
    EXPECT_STREQ(map->models[1].animFolder, "Meshes\\");
    EXPECT_STREQ(map->models[1].meshName, "tower.EMD");
    EXPECT_STREQ(map->models[1].animName, "tower.esa");
    EXPECT_EQ(map->models[2].alphaRef, 52);
    ASSERT_EQ(map->instanceCount, 4);
    const MapInstance& animated = map->instances[1];
    EXPECT_EQ(animated.animTime, 14454.0f);
    EXPECT_EQ(animated.fileAnimStart, 14454.0f);
    EXPECT_EQ(animated.track, 1);
    EXPECT_EQ(animated.startSegment, 1);
    EXPECT_EQ(map->instances[2].cameraTarget, 1);
    // An off-diagonal entry, about 0.001 * (2 * 4 + 3 + 3) = 0.014, compared with the original's
    // own float so that any rounding on the way shows.
    EXPECT_EQ(map->instances[3].rotation.m[2][3], original->instances[3].rotation.m[2][3]);
    // Run-time fields start at zero.
    for (int i = 0; i < map->instanceCount; ++i) {
        const MapInstance& in = map->instances[i];
        EXPECT_EQ(in.radius, 0.0f);
        EXPECT_EQ(in.segment, 0);
        EXPECT_EQ(in.distance, 0.0f);
        EXPECT_EQ(in.tilt, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(in.yaw, 0.0f);
        EXPECT_EQ(in.running, 0);
    }
}

// The running animation time and the y that the ground rule sets are not file values; a y
// moved on an instance off the ground is.
TEST_F(MapFileTest, SaveWritesTheLoadedAnimationStartAndGroundY) {
    const std::vector<uint8_t> bytes = original->Serialize();
    auto map = Loaded(bytes);
    // Only the running time moves; fileAnimStart still holds the loaded 14454, and that is what
    // must come back.
    map->instances[1].animTime = 31999.5f;
    // Instance 0 has groundFlag set, so Save must write the y it was loaded with (0.3) and not
    // this one. Instance 3 has the flag clear, so its new y is kept.
    map->instances[0].position.y = 47.0f; // ground instance
    map->instances[3].position.y = 5.0f;  // moved by the editor
    const auto reloaded = Loaded(map->Serialize());
    EXPECT_EQ(reloaded->instances[1].animTime, 14454.0f);
    EXPECT_EQ(reloaded->instances[0].position.y, original->instances[0].position.y);
    EXPECT_EQ(reloaded->instances[3].position.y, 5.0f);
}

// modelIndex names the file's own model list: out of range, the instance is skipped. track and
// startSegment name another file's tracks: kept as written whatever tracks are loaded (none,
// fewer or other ones), so a map read before its tracks, and saved again, loses nothing.
TEST_F(MapFileTest, ModelsOutOfRangeAreSkippedAndTrackIndicesKeptAsWritten) {
    auto bad = NewMap();
    samples::FillMap(*bad);
    bad->instanceCount = 7;
    // Copied before instance 0 gets its bad modelIndex, so 5 and 6 keep the valid model 0 and are
    // not skipped.
    for (int i = 4; i < 7; ++i) bad->instances[i] = bad->instances[0];
    bad->instances[0].modelIndex = 3;  // one past the models: skipped
    bad->instances[4].modelIndex = -1; // skipped
    bad->instances[1].startSegment = 5;  // track 1 has segments 0 and 1
    bad->instances[2].startSegment = -3;
    bad->instances[3].track = 9;        // one past the tracks
    bad->instances[5].track = -2;
    bad->instances[6].track = 5;        // a one-key track: only segment 0
    bad->instances[6].startSegment = 2;
    const std::vector<uint8_t> bytes = bad->Serialize();
    // Entries 0 and 4 drop out and the rest close up: loaded instance 3 is bad's 5 with track -2,
    // and loaded instance 4 is bad's 6 with track 5.
    const int kept[] = {1, 2, 3, 5, 6}; // the instances of bad that stay, in order

    CamTracks fewer;
    fewer.trackCount = 1;
    // With one track loaded, even track 1 of the sample is out of range; with a null pointer there
    // is nothing to check an index against.
    CamTracks* const loadedTracks[] = {tracks.get(), &fewer, nullptr};
    for (CamTracks* loaded : loadedTracks) {
        SCOPED_TRACE(loaded == nullptr ? "no tracks" : (loaded == &fewer ? "one track" : "all tracks"));
        auto map = NewMap();
        map->camTracks = loaded;
        ASSERT_EQ(map->ParseFile(bytes.data(), bytes.size()), 0);
        ASSERT_EQ(map->instanceCount, 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(map->instances[i].track, bad->instances[kept[i]].track) << i;
            EXPECT_EQ(map->instances[i].startSegment, bad->instances[kept[i]].startSegment) << i;
        }
        const std::vector<uint8_t> saved = map->Serialize();
        // Loaded reads with the full set of tracks, so equal bytes also show that the result does
        // not depend on which tracks were present.
        EXPECT_EQ(Loaded(saved)->Serialize(), saved);

        TempFolder folder;
        const std::string path = folder.File("Map.txt");
        ASSERT_EQ(map->SaveText(path.c_str()), 0);
        auto text = NewMap();
        text->camTracks = loaded;
        ASSERT_EQ(text->ParseText(path.c_str()), 0);
        EXPECT_EQ(text->Serialize(), saved);
    }
}

// Writes a one-model file field by field, so that names too long for a model's own array can be
// put in it. No instance records follow the count, so the file is complete only when instances is
// 0.
std::vector<uint8_t> MapWithNames(const std::string& mesh, const std::string& anim, int32_t instances) {
    ByteWriter file;
    file.Int32(1);
    for (char c : mesh) file.U8(static_cast<uint8_t>(c));
    file.U8(0);
    for (char c : anim) file.U8(static_cast<uint8_t>(c));
    file.U8(0);
    file.Int32(50);
    file.Int32(instances);
    return file.Take();
}

TEST_F(MapFileTest, NamesUpTo99CharactersAreRead) {
    const std::string longest(kMapNameLength - 1, 'm');
    const auto map = Loaded(MapWithNames(longest, "none", 0));
    // longest is a std::string, so this compares the characters and not two addresses.
    EXPECT_EQ(map->models[0].meshName, longest);
}

TEST_F(MapFileTest, DamagedFilesAreRefusedAndChangeNothing) {
    auto small = NewMap();
    samples::FillMap(*small);
    // Every cut is one more read, so a smaller map keeps the number of cases down. The two
    // instances left use models 0 and 1, which both remain.
    small->modelCount = 2;
    small->instanceCount = 2;
    const std::vector<uint8_t> good = small->Serialize();

    std::vector<DamagedFile> cases = EveryCutOf(good);
    ByteWriter models;
    models.Int32(kMaxMapModels + 1);
    cases.push_back({"51 models", models.Take()});
    ByteWriter negative;
    negative.Int32(-1);
    cases.push_back({"negative model count", negative.Take()});
    cases.push_back({"201 instances", MapWithNames("a", "b", kMaxMapInstances + 1)});
    cases.push_back({"negative instance count", MapWithNames("a", "b", -1)});
    cases.push_back({"mesh name of 100 characters", MapWithNames(std::string(kMapNameLength, 'm'), "none", 0)});
    cases.push_back({"animation name of 100 characters", MapWithNames("a", std::string(kMapNameLength, 'n'), 0)});
    // A little-endian model count of 1, then a name with no zero byte before the data ends: the
    // search for the terminator must stop at the end.
    std::vector<uint8_t> unterminated = {1, 0, 0, 0, 'a', 'b'};
    cases.push_back({"name ends with the file", unterminated});

    const auto live = Loaded(original->Serialize());
    // A successful read would set these to 0 and -1, so a reader that reset them before refusing
    // would be caught. The same map goes through every case, so damage from one would also show in
    // the next.
    live->currentModel = 2;
    live->selectedInstance = 3;
    const std::vector<uint8_t> before = live->Serialize();
    for (const DamagedFile& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(live->ParseFile(c.bytes.data(), c.bytes.size()), E_FAIL);
        EXPECT_EQ(live->Serialize(), before);
        EXPECT_EQ(live->currentModel, 2);
        EXPECT_EQ(live->selectedInstance, 3);
        EXPECT_STREQ(live->models[0].meshName, "town.EMD");
    }
}

TEST_F(MapFileTest, TextRoundTripKeepsEveryFileValue) {
    TempFolder folder;
    const std::string path = folder.File("map.txt");
    ASSERT_EQ(original->SaveText(path.c_str()), 0);
    const std::string text = ReadBytes(path);
    // One line for the model count, three for each of three models, one for the instance count and
    // 18 for each of four instances: 83 in all.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 3 * 3 + 1 + 18 * 4) << "18 lines an instance";
    // Nine significant digits are enough to bring any float back exactly, which is why 0.3f
    // appears as 0.300000012.
    const std::string start = "3\ntown.EMD\nnone\n50\ntower.EMD\ntower.esa\n51\nfountain_water.EMD\nnone\n52\n"
                              "4\n0 0.300000012 -3\n15\n1 0.00100000005 0.00200000009 0.00300000003\n";
    EXPECT_EQ(text.substr(0, start.size()), start);
    auto map = NewMap();
    map->selectedInstance = 2;
    ASSERT_EQ(map->ParseText(path.c_str()), 0);
    EXPECT_EQ(map->Serialize(), original->Serialize());
    EXPECT_EQ(map->selectedInstance, -1);
    EXPECT_STREQ(map->models[0].meshFolder, "Meshes\\");
    EXPECT_EQ(map->instances[1].fileAnimStart, 14454.0f);
    const std::string again = folder.File("again.txt");
    ASSERT_EQ(map->SaveText(again.c_str()), 0);
    EXPECT_EQ(ReadBytes(again), text);
}

TEST_F(MapFileTest, DamagedTextIsRefusedAndChangesNothing) {
    TempFolder folder;
    // The member names matter: ExpectTextsRefused is a template that reads what and text from each
    // case.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"mesh in a parent folder", "1 ../town.EMD none 50 0"},
        {"mesh in a subfolder", "1 sub\\town.EMD none 50 0"},
        {"mesh on a drive", "1 C:town.EMD none 50 0"},
        {"mesh from the root", "1 /town.EMD none 50 0"},
        {"animation in a folder", "1 town.EMD ../x.esa 50 0"},
        {"animation named ..", "1 town.EMD .. 50 0"},
        {"name of 100 characters", "1 " + std::string(kMapNameLength, 'm') + " none 50 0"},
        {"51 models", "51"},
        {"201 instances", "1 town.EMD none 50 201"},
        {"alphaRef not a number", "1 town.EMD none fifty 0"},
        {"instance cut short", "1 town.EMD none 50 1 0 0 0 15"},
        {"empty", ""},
    };
    const auto live = Loaded(original->Serialize());
    ExpectTextsRefused(*live, cases, folder);
    // The names of the sample pass the same check.
    const std::string path = folder.File("good.txt");
    // The name cases above differ from this text only in a name, so its acceptance shows that the
    // name was what got them refused. It also shows that spaces separate values as well as the
    // newlines SaveText writes.
    WriteBytes(path, "1 town.EMD none 50 0");
    EXPECT_EQ(live->ParseText(path.c_str()), 0);
    EXPECT_EQ(live->modelCount, 1);
}

TEST_F(MapFileTest, WritersReportFailureAndKeepTheOldFile) {
    TempFolder folder;
    const std::string path = folder.File("map.txt");
    WriteBytes(path, "old");
    auto map = NewMap();
    samples::FillMap(*map);
    std::strcpy(map->models[1].meshName, "two words.EMD"); // would not read back as one name
    EXPECT_EQ(map->SaveText(path.c_str()), E_FAIL);
    // An empty name leaves no word to read back, so the next value would be taken for the name.
    map->models[1].meshName[0] = '\0';
    EXPECT_EQ(map->SaveText(path.c_str()), E_FAIL);
    EXPECT_EQ(ReadBytes(path), "old");
    // The folder "missing" was never created, so the file cannot be opened for writing there.
    EXPECT_EQ(map->Save(folder.File("missing/Map.emp").c_str()), E_FAIL);
    const std::string binary = folder.File("Map.emp");
    // Saved from original, because map now has an empty model name.
    ASSERT_EQ(original->Save(binary.c_str()), 0);
    EXPECT_EQ(ReadBytes(binary), AsString(original->Serialize()));
}

} // namespace
