#pragma once
// The scene files of the town: camera tracks, car-light roads and the map that places the
// models, filled into the scene's own objects and written with their own serializers.
#include <cstdint>
#include <string>
#include <vector>

#include "TownLayout.h"
#include "TownModels.h"

struct TownKey {
    Vec3 position;
    bool hasTarget;
    Vec3 target;
    float speed;
};

struct TownTrack {
    std::string name;
    std::vector<TownKey> keys; // 3n + 1: end keys with control keys between
    bool objectOnly;
};

struct TownRoad {
    std::string texture;       // file name in "Texture/"
    std::vector<Vec3> points;  // 3n + 1 Bezier points
    bool closed;
};

struct TownInstance {
    int model;
    Vec3 position;
    float size;
    int track;        // -1: none
    bool cameraTarget;
};

struct TownScene {
    std::vector<TownTrack> tracks;
    std::vector<TownRoad> roads;
    std::vector<TownInstance> instances;
};

constexpr float kRoadHalfWidth = 25.0f;
constexpr float kRoadTextureLength = 150.0f;

TownScene MakeTownScene(const std::vector<TownModel>& models);
// Arc length of one Bezier segment starting at key 3s, measured as the scene does.
float SegmentLength(const std::vector<TownKey>& keys, int segment);

std::vector<uint8_t> SerializeTracks(const TownScene& scene);
std::vector<uint8_t> SerializeRoads(const TownScene& scene);
std::vector<uint8_t> SerializeMap(const TownScene& scene, const std::vector<TownModel>& models);
