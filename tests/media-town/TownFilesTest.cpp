// The scene files and meshes of the archive read with the scene's own readers, to the byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "TownArchive.h"

TEST(TownFiles, SceneFilesParseToTheirLastByte)
{
    const TownArchive& archive = TownArchive::Get();
    const auto tracks = archive.Tracks();
    ASSERT_NE(tracks, nullptr) << "Data/Cam_Tracks.evd";
    // Writing the parsed data back and comparing it with the member proves that the reader dropped
    // nothing: a skipped field or unread bytes at the end would make the two differ.
    EXPECT_EQ(tracks->Serialize(), archive.Extract("Data/Cam_Tracks.evd"));
    const auto roads = archive.Roads();
    ASSERT_NE(roads, nullptr) << "Data/Road.erd";
    EXPECT_EQ(roads->Serialize(), archive.Extract("Data/Road.erd"));
    const auto map = archive.Map(tracks.get());
    ASSERT_NE(map, nullptr) << "Data/Map.emp";
    EXPECT_EQ(map->Serialize(), archive.Extract("Data/Map.emp"));
}

TEST(TownFiles, EveryMapModelAndItsAnimationRead)
{
    const TownArchive& archive = TownArchive::Get();
    const auto tracks = archive.Tracks();
    ASSERT_NE(tracks, nullptr);
    const auto map = archive.Map(tracks.get());
    ASSERT_NE(map, nullptr);
    int animated = 0;
    for (int m = 0; m < map->modelCount; ++m) {
        const MapModel& record = map->models[m];
        // Mesh() puts "Meshes/" in front of the name itself, so the record's own folder has to be
        // the same one.
        EXPECT_STREQ(record.meshFolder, "Meshes\\");
        const auto model = archive.Mesh(record.meshName);
        ASSERT_NE(model, nullptr) << record.meshName;
        EXPECT_GT(model->objectCount, 0) << record.meshName;
        // The text "none" marks a model without an animation.
        if (std::strcmp(record.animName, "none") == 0) continue;
        const std::vector<uint8_t> esa = archive.Extract(std::string("Meshes/") + record.animName);
        ASSERT_TRUE(model->ReadAnimation(esa.data(), esa.size())) << record.animName;
        EXPECT_GT(model->boneCount, 0) << record.meshName << " is animated but has no bones";
        EXPECT_GT(model->GetAnimLength(), 0.0f);
        ++animated;
    }
    // Without a minimum, a map whose records all said "none" would pass without one animation
    // being read.
    EXPECT_GE(animated, 2);
    const auto water = archive.Mesh("water.EMD");
    ASSERT_NE(water, nullptr);
}

// The windmill's sails turn about their hub through their bone, and the tower stays put.
TEST(TownFiles, TheWindmillsSailsTurnAboutTheirHub)
{
    const TownArchive& archive = TownArchive::Get();
    const auto windmill = archive.Mesh("windmill.EMD");
    ASSERT_NE(windmill, nullptr);
    const std::vector<uint8_t> esa = archive.Extract("Meshes/windmill.esa");
    ASSERT_TRUE(windmill->ReadAnimation(esa.data(), esa.size()));
    const float quarterTurn = windmill->GetAnimLength() / 4;
    int sails = 0;
    for (ModelObject& object : windmill->objects) {
        if (object.outputVertexCount == 0) continue;
        // The first vertex speaks for the whole object: if it has bone influences, the object
        // counts as sails, otherwise as a part that stands still.
        const bool skinned = !object.vertices[0].influences.empty();
        std::vector<ModelVertex> start(static_cast<size_t>(object.outputVertexCount));
        Model::WriteObjectVertices(object, start.data());
        // Both buffers begin with the same unskinned vertices, so the comparison shows only what
        // the two poses change.
        std::vector<ModelVertex> turned = start;
        // The order matters for each pose: the time is set, the bones are sampled at that time,
        // and only then are the vertices skinned with them.
        windmill->SetAnimTime(0.0f);
        windmill->SampleBones();
        windmill->SkinObject(object, start.data());
        windmill->SetAnimTime(quarterTurn);
        windmill->SampleBones();
        windmill->SkinObject(object, turned.data());
        // The hub is taken as the middle of the object's bounds.
        const D3DXVECTOR3 hub = (object.max + object.min) * 0.5f;
        float moved = 0;
        for (size_t i = 0; i < start.size(); ++i) {
            const D3DXVECTOR3 a(start[i].x, start[i].y, start[i].z), b(turned[i].x, turned[i].y, turned[i].z);
            const D3DXVECTOR3 step = b - a, ra = a - hub, rb = b - hub;
            moved = std::max(moved, std::sqrt(step.x * step.x + step.y * step.y + step.z * step.z));
            if (skinned) {
                // A rotation keeps each vertex at its distance from the hub. At a radius of 200, a
                // turn of 90 degrees moves a vertex by about 283 and still leaves it 200 away;
                // sliding or stretching would change the distance.
                ASSERT_NEAR(std::sqrt(ra.x * ra.x + ra.y * ra.y + ra.z * ra.z), std::sqrt(rb.x * rb.x + rb.y * rb.y + rb.z * rb.z), 0.5f);
            }
        }
        if (skinned) {
            // The largest movement counts, since vertices near the hub hardly move. For a 90
            // degree turn, a radius of 71 is enough to pass 100.
            EXPECT_GT(moved, 100.0f) << object.name;
            ++sails;
        } else {
            EXPECT_EQ(moved, 0.0f) << object.name;
        }
    }
    // Exactly one object may be skinned, so a windmill without moving sails fails here.
    EXPECT_EQ(sails, 1);
}
