// The sky box's vertices (each face on its side of the box, facing in, its image inset) and
// the two sky-list readers with their refusals of bad lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "scene/sky/SkyBox.h"

namespace {

// Two subjects meet here: the vertices that WriteBoxVertices puts into a caller's array, and the
// sky names that LoadList and LoadListText leave in a SkyBox. The vertex test stands alone and
// needs no file. The list tests share a fixture that gives each test an empty box and a file path
// of its own. Expected names are flat lists of six per sky; PackedList turns them into bytes, the
// readers take those from memory or from a file, and Names turns the box back into a list to
// compare. Refusals are judged by a box that is still empty, so they need one that has loaded
// nothing yet.
TEST(SkyBoxVertices, EachFaceLiesOnItsSideOfTheBoxFacingInWithTheWholeImageInset) {
    struct Face {
        int axis;   // 0 x, 1 y, 2 z
        float side; // the coordinate of the face's plane
    };
    // Buffer order: front, back, left, right, up, down.
    const Face faces[kSkyFaceCount] = {{2, 1000}, {2, -1000}, {0, -1000}, {0, 1000}, {1, 750}, {1, -750}};
    // The box is lower than it is wide: 750 in y, 1000 in x and z. A vertex has its face's plane
    // on one axis and plus or minus these values on the other two, which makes it a corner of the
    // box.
    const float halfExtents[3] = {1000, 750, 1000};
    SceneVertex box[kSkyBoxVertexCount];
    SkyBox::WriteBoxVertices(box);
    for (int f = 0; f < kSkyFaceCount; ++f) {
        SCOPED_TRACE(f);
        bool cornerSeen[4] = {};
        for (int i = 0; i < 6; ++i) {
            // Each face takes six consecutive vertices, so the up face, f = 4, covers 24 to 29.
            const SceneVertex& v = box[6 * f + i];
            const float position[3] = {v.x, v.y, v.z};
            const float normal[3] = {v.nx, v.ny, v.nz};
            for (int axis = 0; axis < 3; ++axis) {
                if (axis == faces[f].axis) {
                    EXPECT_EQ(faces[f].side, position[axis]);
                    EXPECT_EQ(faces[f].side > 0 ? -1.0f : 1.0f, normal[axis]); // into the box
                } else {
                    // The sign is free here, because the corners of a face lie on both sides of
                    // its other two axes.
                    EXPECT_EQ(halfExtents[axis], std::fabs(position[axis]));
                    EXPECT_EQ(0.0f, normal[axis]);
                }
            }
            EXPECT_EQ(0xFFFFFFFFu, v.colour);
            // The inset is the same at both edges: 0.0025 and 1 - 0.0025. The comparison is exact,
            // so the code must store these very floats.
            for (float t : {v.u, v.v}) EXPECT_TRUE(t == 0.0025f || t == 0.9975f) << t;
            // A high u adds 1 and a high v adds 2, so (0.9975, 0.0025) marks corner 1. Six
            // vertices share four corners, and the flags prove that none of the four is left out.
            cornerSeen[(v.u > 0.5f ? 1 : 0) + (v.v > 0.5f ? 2 : 0)] = true;
        }
        for (bool seen : cornerSeen) EXPECT_TRUE(seen);
    }
}

// The names of one sky in list order.
std::vector<std::string> Names(SkyBox& box, int sky) {
    std::vector<std::string> names;
    for (int face = 0; face < kSkyFaceCount; ++face) names.push_back(SkyFace(box.skies[sky], face).name);
    return names;
}

// The count is written as given and is not checked against the names, which lets the tests build
// lists that lie: PackedList(2, kSkyA) promises twelve names and holds six.
std::vector<uint8_t> PackedList(int32_t count, const std::vector<std::string>& names) {
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &count, 4);
    // The extra 1 copies the NUL that c_str() guarantees; it is the only thing that separates one
    // name from the next.
    for (const std::string& name : names) bytes.insert(bytes.end(), name.c_str(), name.c_str() + name.size() + 1);
    return bytes;
}

const std::vector<std::string> kSkyA = {"a_ft.jpg", "a_bk.jpg", "a_lf.jpg", "a_rt.jpg", "a_up.jpg", "a_dn.jpg"};
const std::vector<std::string> kSkyB = {"b_ft.jpg", "b_bk.jpg", "b_lf.jpg", "b_rt.jpg", "b_up.jpg", "b_dn.jpg"};

class SkyListTest : public ::testing::Test {
protected:
    void SetUp() override {
        box = std::make_unique<SkyBox>();
        // The running test's name is part of the path, so tests of this fixture do not overwrite
        // each other's file.
        path = ::testing::TempDir() + "sky_list_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    // This also runs after tests that wrote nothing; remove then fails and the result is ignored.
    void TearDown() override { std::remove(path.c_str()); }

    void WriteFile(const void* data, size_t size) {
        // Binary mode keeps the bytes as given, so the packed lists and the mixed line breaks of
        // the text lists reach the reader unchanged.
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, file);
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    void WriteFile(const std::string& text) { WriteFile(text.data(), text.size()); }

    std::unique_ptr<SkyBox> box;
    std::string path;
};

TEST_F(SkyListTest, APackedListGivesTheCountAndSixNamesPerSkyFromABlockOrAFile) {
    std::vector<std::string> names = kSkyA;
    names.insert(names.end(), kSkyB.begin(), kSkyB.end());
    const std::vector<uint8_t> bytes = PackedList(2, names);
    // With a block given, the names come from memory and the path does not matter. With a null
    // block and size 0, as below, the path is read.
    box->LoadList("unused", bytes.data(), bytes.size());
    EXPECT_EQ(2, box->skyCount);
    EXPECT_EQ(kSkyA, Names(*box, 0));
    EXPECT_EQ(kSkyB, Names(*box, 1));
    // Reading a list stores names only; the texture index still says that nothing is loaded.
    EXPECT_EQ(-1, box->skies[0].front.index);

    // A second box, so that names left by the first load cannot pass for names read from the file.
    auto fromFile = std::make_unique<SkyBox>();
    WriteFile(bytes.data(), bytes.size());
    fromFile->LoadList(path.c_str(), nullptr, 0);
    EXPECT_EQ(2, fromFile->skyCount);
    EXPECT_EQ(kSkyB, Names(*fromFile, 1));
}

TEST_F(SkyListTest, ABadPackedListChangesNothing) {
    const std::vector<uint8_t> good = PackedList(1, kSkyA);
    std::vector<uint8_t> cut(good.begin(), good.end() - 1); // last name without its NUL
    std::vector<std::string> longName = kSkyA;
    // This many characters and a NUL need one byte more than kTextureNameLength. The three names
    // before it are good, so a reader that stored names as it went would leave them behind.
    longName[3] = std::string(kTextureNameLength, 'x');
    const std::vector<std::vector<uint8_t>> lists = {
        cut, PackedList(2, kSkyA), PackedList(11, {}), PackedList(-1, {}), PackedList(1, longName), {1, 0},
    };
    for (size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(i);
        box->LoadList(nullptr, lists[i].data(), lists[i].size());
        EXPECT_EQ(0, box->skyCount);
        // The front name is the first one read and the right name is the overlong one of longName;
        // both must still be empty.
        EXPECT_STREQ("", box->skies[0].front.name);
        EXPECT_STREQ("", box->skies[0].right.name);
    }
    box->LoadList((path + ".missing").c_str(), nullptr, 0);
    EXPECT_EQ(0, box->skyCount);
}

TEST_F(SkyListTest, ATextListTakesWhitespaceSeparatedNamesAndRefusesABadOneWhole) {
    // Spaces, a tab, a bare line feed and a CR LF all separate names here, and the last name ends
    // with the file instead of a separator.
    WriteFile("2\n a_ft.jpg a_bk.jpg\ta_lf.jpg a_rt.jpg\r\n a_up.jpg a_dn.jpg\n"
              "b_ft.jpg b_bk.jpg b_lf.jpg b_rt.jpg b_up.jpg b_dn.jpg");
    box->LoadListText(path.c_str());
    EXPECT_EQ(2, box->skyCount);
    EXPECT_EQ(kSkyA, Names(*box, 0));
    EXPECT_EQ(kSkyB, Names(*box, 1));

    // The first text holds seven of its twelve names. The last has the right number of words, but
    // its fourth is 200 characters long.
    const std::string bad[] = {
        "2\n a_ft.jpg a_bk.jpg a_lf.jpg a_rt.jpg a_up.jpg a_dn.jpg b_ft.jpg", // names run out
        "11\n",
        "-1\n",
        "many\n",
        "1\n a_ft.jpg a_bk.jpg a_lf.jpg " + std::string(200, 'y') + " a_up.jpg a_dn.jpg",
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(text.substr(0, 20));
        // The fixture's box already holds two skies, so each refusal gets an empty one.
        auto fresh = std::make_unique<SkyBox>();
        WriteFile(text);
        fresh->LoadListText(path.c_str());
        EXPECT_EQ(0, fresh->skyCount);
        EXPECT_STREQ("", fresh->skies[0].front.name);
    }
    auto missing = std::make_unique<SkyBox>();
    missing->LoadListText((path + ".missing").c_str());
    EXPECT_EQ(0, missing->skyCount);
}

} // namespace
