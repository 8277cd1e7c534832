// The roads' binary and text forms: exact round trips, the two bytes after the point count,
// the random draws of a load, and damaged files refused with nothing half-loaded.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "DamagedFiles.h"
#include "SceneFileSamples.h"
#include "TempFolder.h"
#include "scene/SceneRandom.h"
#include "scene/files/BinaryFields.h"
#include "scene/roads/RoadManager.h"

namespace {

// The tests build roads from the samples, or bytes by hand with RoadHeader, and pass them through
// the binary pair Serialize and ParseFile or the text pair WriteText and ParseText. A successful
// load does more than fill in the file's values: it selects a road, clears buffers and selected
// points, sets rebuildCount and draws random phases and speeds, so those are checked apart from
// the round trip. The random generator is shared state; a test that predicts draws seeds it, and
// seeds it again with the same number to replay them. Refused loads must leave the roads, the
// selection and the generator untouched.
std::unique_ptr<RoadManager> SampleRoads() {
    auto roads = std::make_unique<RoadManager>();
    samples::FillRoads(*roads);
    return roads;
}

// Compares the values the file holds and leaves out what a load derives or draws. The counts use
// ASSERT because the loops index both sides by a's counts; a failure there ends this helper, not
// the calling test.
void ExpectSameRoadFields(const RoadManager& a, const RoadManager& b) {
    ASSERT_EQ(a.roadCount, b.roadCount);
    for (int r = 0; r < a.roadCount; ++r) {
        SCOPED_TRACE(r);
        const Road& x = a.roads[r];
        const Road& y = b.roads[r];
        EXPECT_EQ(x.closed, y.closed);
        EXPECT_EQ(x.textureLength, y.textureLength);
        EXPECT_STREQ(x.texture.name, y.texture.name);
        ASSERT_EQ(x.pointCount, y.pointCount);
        for (int p = 0; p < x.pointCount; ++p) {
            EXPECT_EQ(x.points[p].x, y.points[p].x);
            EXPECT_EQ(x.points[p].y, y.points[p].y);
            EXPECT_EQ(x.points[p].z, y.points[p].z);
            EXPECT_EQ(x.points[p].width, y.points[p].width) << "point " << p;
        }
    }
}

TEST(RoadFile, LayoutOfOneRoad) {
    auto roads = std::make_unique<RoadManager>();
    roads->roadCount = 1;
    Road& road = roads->roads[0];
    road.pointCount = 1;
    std::strcpy(road.texture.name, "ab");
    road.points[0].x = 1.00001f; // low two bytes not zero
    road.closed = 1;
    const std::vector<uint8_t> bytes = roads->Serialize();
    // In order: the road count, the point count with its two extra bytes, "ab" with its NUL, the
    // texture length, the loop flag, and one point of four floats.
    ASSERT_EQ(bytes.size(), 4u + 4u + 3u + 4u + 4u + 16u);
    uint32_t bits;
    std::memcpy(&bits, &road.points[0].x, sizeof(bits));
    // Offset 6 follows the 4-byte road count and the 2-byte point count. The two bytes there
    // repeat the low half of the first point's x, low byte first, which is why x must not be a
    // round number: 1.0 would give zeros.
    EXPECT_EQ(bytes[6], bits & 0xFF);
    EXPECT_EQ(bytes[7], (bits >> 8) & 0xFF);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 11), (std::vector<uint8_t>{'a', 'b', 0}));
    // 4 + 4 + 3 + 4 = 15, the lowest byte of the flag's int32.
    EXPECT_EQ(bytes[15], 1) << "loop flag";
}

TEST(RoadFile, BinaryRoundTripIsByteExactAndPreparesTheRoads) {
    const auto original = SampleRoads();
    const std::vector<uint8_t> bytes = original->Serialize();
    auto loaded = std::make_unique<RoadManager>();
    // Stale values from earlier use; the load must set both back to -1 or the road would keep a
    // point and a buffer that are not its own.
    loaded->roads[0].selectedPoint = 4;
    loaded->roads[0].ribbonBuffer = ResourceHandle(12);
    ASSERT_EQ(loaded->ParseFile(bytes.data(), bytes.size()), 0);
    ExpectSameRoadFields(*original, *loaded);
    EXPECT_EQ(loaded->Serialize(), bytes);
    EXPECT_EQ(loaded->selectedRoad, 0);
    EXPECT_EQ(loaded->rebuildCount, 2);
    // Expected segments by road. They are not stored in the file, so the load has to work them
    // out.
    const int segments[] = {2, 1, 0};
    for (int r = 0; r < loaded->roadCount; ++r) {
        const Road& road = loaded->roads[r];
        EXPECT_EQ(road.selectedPoint, -1);
        EXPECT_EQ(road.ribbonBuffer.id, -1);
        EXPECT_EQ(road.outlineBuffer.id, -1);
        EXPECT_EQ(road.segmentCount, segments[r]);
        EXPECT_STREQ(road.texture.folder, "Texture/");
        EXPECT_EQ(road.texture.index, -1) << "no texture is loaded here";
    }
}

// Phase then speed, two draws a road in road order, as the Windows run-time's rand() gives.
TEST(RoadFile, LoadDrawsPhaseThenSpeedForEachRoad) {
    const std::vector<uint8_t> bytes = SampleRoads()->Serialize();
    SeedSceneRandom(1234);
    float expected[6];
    // The draws are taken first, two for each of three roads, and the second seeding lets the load
    // get the same six.
    for (float& v : expected) v = SceneRandFraction();
    SeedSceneRandom(1234);
    auto roads = std::make_unique<RoadManager>();
    ASSERT_EQ(roads->ParseFile(bytes.data(), bytes.size()), 0);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(roads->roads[r].phase, expected[2 * r] * 100.0f);
        // A fraction of 0.5 would give a phase of 50 and a speed of 0.1. Road r uses draws 2r and
        // 2r + 1, so swapping the two draws, or drawing all phases first, fails here.
        EXPECT_EQ(roads->roads[r].speed, expected[2 * r + 1] * 0.1f + 0.05f);
    }
}

TEST(RoadFile, NoRoadsSelectNone) {
    // A road count of zero and nothing after it is a complete file.
    const std::vector<uint8_t> empty = {0, 0, 0, 0};
    auto roads = std::make_unique<RoadManager>();
    ASSERT_EQ(roads->ParseFile(empty.data(), empty.size()), 0);
    EXPECT_EQ(roads->roadCount, 0);
    // Index 0 would name a road that does not exist.
    EXPECT_EQ(roads->selectedRoad, -1);
    EXPECT_EQ(roads->rebuildCount, 2);
}

// Builds the road count and one road's header, with no points. With one road and a point count of
// 0 that is a complete file; larger counts promise data that never comes. The two bytes after the
// point count are 0 here, and files built this way still load.
std::vector<uint8_t> RoadHeader(int32_t roadCount, uint16_t pointCount, const std::string& name,
                                float textureLength = 120.0f, int32_t closed = 0) {
    ByteWriter file;
    file.Int32(roadCount);
    file.U16(pointCount);
    file.U16(0);
    for (char c : name) file.U8(static_cast<uint8_t>(c));
    file.U8(0);
    file.Float32(textureLength);
    file.Int32(closed);
    return file.Take();
}

TEST(RoadFile, LongestTextureNameFitsWithItsFolder) {
    // Folder, name and NUL together fill kTextureNameLength exactly, so a name one character
    // longer would not fit behind "Texture/".
    const std::string longest(kTextureNameLength - std::strlen("Texture/") - 1, 't');
    const std::vector<uint8_t> bytes = RoadHeader(1, 0, longest);
    auto roads = std::make_unique<RoadManager>();
    ASSERT_EQ(roads->ParseFile(bytes.data(), bytes.size()), 0);
    EXPECT_EQ(roads->roads[0].texture.name, longest);
}

TEST(RoadFile, DamagedFilesAreRefusedAndChangeNothing) {
    auto small = std::make_unique<RoadManager>();
    samples::FillRoads(*small);
    // Two roads are enough for cuts inside a road and between roads; there is one case for every
    // byte.
    small->roadCount = 2;
    const std::vector<uint8_t> good = small->Serialize();

    std::vector<DamagedFile> cases = EveryCutOf(good);
    cases.push_back({"26 roads", RoadHeader(kMaxRoads + 1, 0, "a")});
    cases.push_back({"negative road count", RoadHeader(-1, 0, "a")});
    cases.push_back({"151 points", RoadHeader(1, kMaxRoadPoints + 1, "a")});
    cases.push_back({"name too long for its folder", RoadHeader(1, 0, std::string(120, 't'))});
    // One road with one point, the two extra bytes, then "Car" without its NUL: the name runs into
    // the end of the data.
    std::vector<uint8_t> unterminated = {1, 0, 0, 0, 1, 0, 0, 0, 'C', 'a', 'r'};
    cases.push_back({"name ends with the file", unterminated});

    const auto live = SampleRoads();
    live->selectedRoad = 2;
    // A successful load sets 2, so 0 shows whether a refused one got that far.
    live->rebuildCount = 0;
    const std::vector<uint8_t> before = live->Serialize();
    for (const DamagedFile& c : cases) {
        SCOPED_TRACE(c.what);
        // Seeded afresh for each case, so a draw by one refused file cannot hide behind an earlier
        // one.
        SeedSceneRandom(99);
        EXPECT_EQ(live->ParseFile(c.bytes.data(), c.bytes.size()), E_FAIL);
        EXPECT_EQ(live->Serialize(), before);
        EXPECT_EQ(live->selectedRoad, 2);
        EXPECT_EQ(live->rebuildCount, 0);
        // Taken before the generator is seeded again. If the refused load had drawn a number, this
        // would be the second of the sequence and not the first.
        const int next = SceneRand();
        SeedSceneRandom(99);
        EXPECT_EQ(next, SceneRand()) << "a refused file draws no random numbers";
    }
}

TEST(RoadText, LayoutOfOneRoad) {
    TempFolder folder;
    auto roads = std::make_unique<RoadManager>();
    roads->roadCount = 1;
    Road& road = roads->roads[0];
    road.pointCount = 2;
    road.textureLength = 120.0f;
    road.points[0] = RoadPoint{1.5f, 0.0f, -2.0f, 10.0f};
    road.points[1] = RoadPoint{0.1f, 3.0f, 4.0f, 7.5f};
    const std::string path = folder.File("Road.txt");
    ASSERT_EQ(roads->WriteText(path.c_str()), 0);
    // One value a line for the header: road count, point count, texture, length, loop flag. Then
    // each point has its own line with x, y, z and width. The two extra bytes of the binary form
    // do not appear.
    EXPECT_EQ(ReadBytes(path), "1\n2\nnone\n120\n0\n1.5 0 -2 10\n0.100000001 3 4 7.5\n")
        << "a road without a texture name writes none";
}

TEST(RoadText, RoundTripKeepsEveryValueWidthsIncluded) {
    TempFolder folder;
    const auto original = SampleRoads();
    const std::string path = folder.File("Road.txt");
    ASSERT_EQ(original->WriteText(path.c_str()), 0);
    auto loaded = std::make_unique<RoadManager>();
    SeedSceneRandom(5);
    ASSERT_EQ(loaded->ParseText(path.c_str()), 0);
    ExpectSameRoadFields(*original, *loaded);
    EXPECT_EQ(loaded->roads[1].points[2].width, 6.0f) << "as written, not 25";
    EXPECT_EQ(loaded->selectedRoad, 0);
    EXPECT_EQ(loaded->rebuildCount, 2);
    EXPECT_EQ(loaded->roads[0].segmentCount, 2);
    SeedSceneRandom(5);
    // The first draw after the seed is road 0's phase, so the text reader prepares the roads as
    // the binary one does.
    EXPECT_EQ(loaded->roads[0].phase, SceneRandFraction() * 100.0f);
    const std::string again = folder.File("again.txt");
    ASSERT_EQ(loaded->WriteText(again.c_str()), 0);
    EXPECT_EQ(ReadBytes(again), ReadBytes(path));
    // Equal binary bytes show that nothing was lost on the way through text, not even a last bit
    // of a float.
    EXPECT_EQ(loaded->Serialize(), original->Serialize());
}

TEST(RoadText, DamagedTextIsRefusedAndChangesNothing) {
    TempFolder folder;
    // Each text has one defect. In the path cases the point is complete, so only the texture name
    // can be at fault; the cut point has three of its four numbers, and "wide" stands where the
    // fourth belongs.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"texture in a parent folder", "1 1 ../x.tga 120 0 1 2 3 25"},
        {"texture in a subfolder", "1 1 sub/x.tga 120 0 1 2 3 25"},
        {"texture on a drive", "1 1 C:x.tga 120 0 1 2 3 25"},
        {"texture from the root", "1 1 \\x.tga 120 0 1 2 3 25"},
        {"texture name too long", "1 0 " + std::string(120, 't') + " 120 0"},
        {"26 roads", "26"},
        {"151 points", "1 151 x.tga 120 0"},
        {"negative points", "1 -1 x.tga 120 0"},
        {"point cut short", "1 1 x.tga 120 0 1 2 3"},
        {"malformed width", "1 1 x.tga 120 0 1 2 3 wide"},
        {"empty", ""},
    };
    const auto live = SampleRoads();
    ExpectTextsRefused(*live, cases, folder);
}

// The ribbon's texture coordinate divides by the texture length: both readers raise one that
// would give infinities or NaN to the editor's floor and keep every other as written, short
// repeats too.
TEST(RoadFile, TextureLengthZeroNegativeOrNotFiniteTakesTheFloor) {
    TempFolder folder;
    const float infinity = std::numeric_limits<float>::infinity();
    // text and value give the same length to the two readers, and loaded is what both must store.
    // NaN needs its own case because it compares false with everything, so a test for "zero or
    // less" alone would let it through. 0.5 and 0.001 lie below the floor of 1 and still stay as
    // written.
    const struct {
        const char* text;
        float value;
        float loaded;
    } cases[] = {
        {"0", 0.0f, 1.0f},
        {"-5", -5.0f, 1.0f},
        {"-0.001", -0.001f, 1.0f},
        {"0.5", 0.5f, 0.5f},
        {"0.001", 0.001f, 0.001f},
        {"nan", std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {"inf", infinity, 1.0f},
        {"-inf", -infinity, 1.0f},
        {"1", 1.0f, 1.0f},
        {"120", 120.0f, 120.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto roads = std::make_unique<RoadManager>();
        // No points are needed: the length is read and corrected with the header.
        const std::vector<uint8_t> bytes = RoadHeader(1, 0, "x.tga", c.value);
        ASSERT_EQ(roads->ParseFile(bytes.data(), bytes.size()), 0);
        EXPECT_EQ(roads->roads[0].textureLength, c.loaded) << "binary";
        const std::string path = folder.File("Road.txt");
        WriteBytes(path, std::string("1 0 x.tga ") + c.text + " 0");
        ASSERT_EQ(roads->ParseText(path.c_str()), 0);
        EXPECT_EQ(roads->roads[0].textureLength, c.loaded) << "text";
    }
}

// Only a flag of exactly 1 makes a loop; the binary flag is a whole int32, not its low byte.
TEST(RoadFile, OnlyAClosedFlagOfOneReadsAsALoop) {
    TempFolder folder;
    // 257 is 0x101: its low byte is 1, so a reader that looked at one byte would see a loop. 2 and
    // -1 catch a test for nonzero.
    const struct {
        int32_t flag;
        uint8_t closed;
    } cases[] = {{1, 1}, {0, 0}, {2, 0}, {-1, 0}, {257, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        auto roads = std::make_unique<RoadManager>();
        const std::vector<uint8_t> bytes = RoadHeader(1, 0, "x.tga", 120.0f, c.flag);
        ASSERT_EQ(roads->ParseFile(bytes.data(), bytes.size()), 0);
        EXPECT_EQ(roads->roads[0].closed, c.closed) << "binary";
        const std::string path = folder.File("Road.txt");
        WriteBytes(path, "1 0 x.tga 120 " + std::to_string(c.flag));
        ASSERT_EQ(roads->ParseText(path.c_str()), 0);
        EXPECT_EQ(roads->roads[0].closed, c.closed) << "text";
    }
}

TEST(RoadText, WritersReportFailureAndKeepTheOldFile) {
    TempFolder folder;
    const std::string path = folder.File("Road.txt");
    WriteBytes(path, "old");
    auto roads = SampleRoads();
    // Read back, "two" would be the name and "words.tga" would stand where the texture length
    // belongs, so the writer refuses it.
    std::strcpy(roads->roads[1].texture.name, "two words.tga");
    EXPECT_EQ(roads->WriteText(path.c_str()), E_FAIL);
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(roads->SaveBinary(folder.File("missing/Road.erd").c_str()), E_FAIL);
    const std::string binary = folder.File("Road.erd");
    // The name with the space is still in place. The binary form accepts it, because a NUL ends
    // the name there and not white space.
    ASSERT_EQ(roads->SaveBinary(binary.c_str()), 0);
    EXPECT_EQ(ReadBytes(binary), AsString(roads->Serialize()));
}

} // namespace
