// The scene files and meshes of the archive read with the scene's own readers, to the byte.
#include <gtest/gtest.h>

#include <cstring>

#include "TownArchive.h"

TEST(TownFiles, SceneFilesParseToTheirLastByte)
{
    const TownArchive& archive = TownArchive::Get();
    const auto tracks = archive.Tracks();
    ASSERT_NE(tracks, nullptr) << "Data/Cam_Tracks.evd";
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
        EXPECT_STREQ(record.meshFolder, "Meshes\\");
        const auto model = archive.Mesh(record.meshName);
        ASSERT_NE(model, nullptr) << record.meshName;
        EXPECT_GT(model->objectCount, 0) << record.meshName;
        if (std::strcmp(record.animName, "none") == 0) continue;
        const std::vector<uint8_t> esa = archive.Extract(std::string("Meshes/") + record.animName);
        ASSERT_TRUE(model->ReadAnimation(esa.data(), esa.size())) << record.animName;
        EXPECT_GT(model->boneCount, 0) << record.meshName << " is animated but has no bones";
        EXPECT_GT(model->GetAnimLength(), 0.0f);
        ++animated;
    }
    EXPECT_GE(animated, 2);
    const auto water = archive.Mesh("water.EMD");
    ASSERT_NE(water, nullptr);
}
