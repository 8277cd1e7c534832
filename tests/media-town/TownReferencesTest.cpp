// Every name the scene, a mesh, a road or an animated list refers to is a member, names stay
// unique under the reader's folding, and folder + name fit the fields that hold them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>

#include "TownArchive.h"
#include "render/IflList.h"

namespace {

constexpr size_t kTextureField = 127;    // a texture's folder + name, terminator aside
constexpr size_t kFrameMemberLength = 63; // an animated list's frame member path

bool EndsWith(const std::string& s, const std::string& tail)
{
    // The length check comes first: for a string shorter than the tail, the subtraction would wrap
    // to a huge position and substr() would throw. Both sides are folded, so ".EMD" matches
    // ".emd".
    return s.size() >= tail.size() && FoldedName(s.substr(s.size() - tail.size())) == FoldedName(tail);
}

// Checks one texture a mesh or road names, and the frames when it is an animated list.
void ExpectTexture(const TownArchive& archive, const std::string& folder, const std::string& name, const std::string& user)
{
    // Folder and name are joined as they are, so the folder has to bring its own separator.
    const std::string member = folder + name;
    EXPECT_LE(member.size(), kTextureField) << member;
    // A fatal failure leaves only this helper; the caller goes on to its next texture, so one run
    // reports all missing names.
    ASSERT_TRUE(archive.Has(member)) << user << " names the missing " << member;
    if (!EndsWith(name, "ifl")) return;
    const std::vector<uint8_t> text = archive.Extract(member);
    // The size is passed along because the extracted bytes carry no terminating zero.
    const std::vector<IflLine> frames = ParseIflText(reinterpret_cast<const char*>(text.data()), text.size());
    EXPECT_GE(frames.size(), 2u) << member;
    for (const IflLine& frame : frames) {
        // The frames are looked up in the folder of the list that names them.
        const std::string path = folder + frame.name;
        EXPECT_LE(path.size(), kFrameMemberLength) << path;
        EXPECT_TRUE(archive.Has(path)) << member << " names the missing " << path;
        EXPECT_GT(frame.duration, 0.0f) << path;
    }
}

} // namespace

TEST(TownReferences, NamesStayUniqueUnderFolding)
{
    std::set<std::string> seen;
    // insert() reports false when the folded name is already there. "a_b.jpg" and "A/b.jpg" both
    // fold to "a/b.jpg", and a lookup could not tell them apart.
    for (const std::string& name : TownArchive::Get().Names()) EXPECT_TRUE(seen.insert(FoldedName(name)).second) << name;
}

TEST(TownReferences, MembersTheSceneLoadsAreThere)
{
    const TownArchive& archive = TownArchive::Get();
    std::vector<std::string> wanted = {"Meshes/water.EMD", "shaders/Project.vsh", "shaders/River.vsh", "Data/Road.erd",
                                       "Data/Cam_Tracks.evd", "Data/Map.emp", "Texture/smoke.tga"};
    for (const char* face : {"bk", "ft", "rt", "lf", "up", "dn"}) wanted.push_back(std::string("Texture/SkyBox/pathfinder_") + face + ".jpg");
    for (int i = 0; i < 32; ++i) {
        char bump[64], plain[64];
        // Two digits with a leading zero, so the frames run from CAUST00 to CAUST31.
        std::snprintf(bump, sizeof bump, "Texture/Water/CAUST%02d_ddn.jpg", i);
        std::snprintf(plain, sizeof plain, "Texture/Water2/CAUST%02d.jpg", i);
        // The list holds strings, so both buffers are copied before the next pass overwrites them.
        wanted.insert(wanted.end(), {bump, plain});
    }
    // The member list has one name per line; empty lines and those starting with '#' are skipped.
    std::ifstream list(TOWN_MEMBERS);
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#') wanted.push_back(line);
    for (const std::string& name : wanted) EXPECT_TRUE(archive.Has(name)) << name;
}

TEST(TownReferences, EveryTextureOfEveryMeshAndRoadResolves)
{
    const TownArchive& archive = TownArchive::Get();
    int meshes = 0;
    for (const std::string& name : archive.Names()) {
        // "Meshes/" is seven characters long. The same seven are cut off below, because Mesh()
        // adds the folder again.
        if (FoldedName(name.substr(0, 7)) != "meshes/" || !EndsWith(name, ".emd")) continue;
        const auto model = archive.Mesh(name.substr(7));
        ASSERT_NE(model, nullptr) << name;
        ++meshes;
        for (const ModelMaterial& material : model->materials) {
            ExpectTexture(archive, material.texture1.folder, material.texture1.name, name);
            // The second texture is optional, and an empty name means that there is none.
            if (material.texture2.name[0]) ExpectTexture(archive, material.texture2.folder, material.texture2.name, name);
        }
    }
    // Keeps the test from passing on an archive where the filter above matches few meshes or none.
    EXPECT_GE(meshes, 8);
    const auto roads = archive.Roads();
    ASSERT_NE(roads, nullptr);
    // A road stores only its texture's name, so the folder is given here.
    for (int r = 0; r < roads->roadCount; ++r) ExpectTexture(archive, "Texture/", roads->roads[r].texture.name, "a road");
}

TEST(TownReferences, MapNamesFitTheirFields)
{
    const TownArchive& archive = TownArchive::Get();
    const auto tracks = archive.Tracks();
    const auto map = archive.Map(tracks.get());
    ASSERT_NE(map, nullptr);
    for (int m = 0; m < map->modelCount; ++m) {
        const MapModel& model = map->models[m];
        // Strictly less, so that the joined path leaves room for its terminating zero.
        EXPECT_LT(std::strlen(model.meshFolder) + std::strlen(model.meshName), static_cast<size_t>(kMapNameLength)) << model.meshName;
        EXPECT_TRUE(archive.Has(std::string(model.meshFolder) + model.meshName)) << model.meshName;
        if (std::strcmp(model.animName, "none") != 0) {
            EXPECT_TRUE(archive.Has(std::string(model.animFolder) + model.animName)) << model.animName;
        }
    }
}
