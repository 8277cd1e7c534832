#pragma once
// Small, varied contents for the three scene files, shared by the tests and the program that
// writes the fuzz seeds: targets on some keys only, loops and object-only tracks, ground and
// tracked instances, open and closed roads, floats that six digits would not keep.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "scene/map/SceneMap.h"
#include "scene/roads/RoadManager.h"
#include "scene/tracks/CamTracks.h"

namespace samples {

// Nine tracks, so that track 7 exists: 1 to 3 segments, a one-key and an empty track.
inline void FillTracks(CamTracks& tracks) {
    tracks.trackCount = 9;
    for (int t = 0; t < tracks.trackCount; ++t) {
        CamTrack& track = tracks.tracks[t];
        const int segments = t == 5 ? 0 : 1 + t % 3;
        track.keyCount = static_cast<uint16_t>(t == 6 ? 0 : 3 * segments + 1);
        track.loop = t == 2 ? 1 : 0;
        track.objectOnly = t == 4 ? 1 : 0;
        for (int k = 0; k < track.keyCount; ++k) {
            CamKey& key = track.keys[k];
            key.position = D3DXVECTOR3(10.0f * k + 0.1f * t, 1.0f / 3.0f + t, -7.25f * k);
            key.hasTarget = (k % 3 == 0 && (t + k) % 2 == 0) ? 1 : 0;
            if (key.hasTarget) key.target = D3DXVECTOR3(100.0f + t, 2.5f, 1e-7f * k);
            key.speed = k % 3 == 0 ? 0.01f + 0.123456789f * t : 0.0f;
            key.hold = k == 0 ? 0.7f : 0.0f;
        }
    }
}

inline void SetName(char* out, const char* name) { std::snprintf(out, kMapNameLength, "%s", name); }

// Three models and four instances: a ground one, one on track 1 (segment 1 of 2), a camera
// target and one with its own fog and draw distance.
inline void FillMap(SceneMap& map) {
    const char* meshes[] = {"town.EMD", "tower.EMD", "fountain_water.EMD"};
    const char* anims[] = {"none", "tower.esa", "none"};
    map.modelCount = 3;
    for (int m = 0; m < map.modelCount; ++m) {
        SetName(map.models[m].meshName, meshes[m]);
        SetName(map.models[m].animName, anims[m]);
        map.models[m].alphaRef = 50 + m;
    }
    map.instanceCount = 4;
    for (int i = 0; i < map.instanceCount; ++i) {
        MapInstance& in = map.instances[i];
        in = MapInstance{};
        in.position = D3DXVECTOR3(12.5f * i, 0.1f * i + 0.3f, -3.0f / (i + 1));
        in.size = 15.0f + i;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) in.rotation.m[r][c] = r == c ? 1.0f : 0.001f * (r * 4 + c + i);
        in.fogStart = i == 3 ? 10.0f : -1.0f;
        in.fogEnd = i == 3 ? 90.5f : 0.0f;
        in.drawDistance = i == 3 ? 400.0f : -1.0f;
        in.reserved1 = 1000 + i;
        in.modelIndex = i % map.modelCount;
        in.animTime = i == 1 ? 14454.0f : 0.0f;
        in.fileAnimStart = in.animTime;
        in.track = i == 1 || i == 2 ? 1 : -1;
        in.startSegment = i == 1 ? 1 : 0;
        in.trackOffset = D3DXVECTOR3(0.5f * i, -1.0f, 2.0f);
        in.groundFlag = i == 0 ? 1 : 0;
        in.fileY = in.position.y;
        in.reserved2 = -7 - i;
        in.cameraTarget = i == 2 ? 1 : 0;
        in.editorFlagA = i % 2;
        in.editorFlagB = 1;
    }
}

// Three roads: a closed one of two segments, an open one of one segment, a one-point road.
inline void FillRoads(RoadManager& manager) {
    const char* textures[] = {"CarLight_Green.tga", "CarLight_Orange.tga", "CarLight_Blue.tga"};
    const int pointCounts[] = {7, 4, 1};
    manager.roadCount = 3;
    for (int r = 0; r < manager.roadCount; ++r) {
        Road& road = manager.roads[r];
        road.pointCount = static_cast<uint16_t>(pointCounts[r]);
        road.closed = r == 0 ? 1 : 0;
        road.textureLength = 120.0f + 0.1f * r;
        road.texture = TextureRef();
        std::snprintf(road.texture.name, sizeof(road.texture.name), "%s", textures[r]);
        for (int p = 0; p < road.pointCount; ++p)
            road.points[p] = RoadPoint{100.0f + 3.3f * p + r, 0.25f, -50.0f / (p + 1), 5.0f + 0.5f * p};
        if (road.closed) road.points[road.pointCount - 1] = road.points[0];
    }
}

} // namespace samples
