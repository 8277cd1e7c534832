// libFuzzer target: any bytes as "Data/Map.emp". The reader must stay in bounds and either
// refuse the bytes or load names and models that exist, written back to bytes it reads the
// same way. Track indices are another file's and kept as written: riding them and choosing
// object shots against two loaded tracks (one usable, one not) must stay in bounds too.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "scene/map/SceneMap.h"
#include "scene/shots/ShotDirector.h"
#include "scene/tracks/CamTracks.h"

namespace {

CamTracks* TwoTracks() {
    CamTracks* tracks = new CamTracks();
    tracks->trackCount = 2;
    tracks->tracks[0].keyCount = 7;
    for (int k = 0; k < 7; ++k) {
        tracks->tracks[0].keys[k].position = D3DXVECTOR3(10.0f * k, 0.0f, 0.0f);
        tracks->tracks[0].keys[k].speed = 1.0f;
    }
    tracks->tracks[1].keyCount = 1;
    tracks->ComputeArcLengths(0);
    tracks->ComputeArcLengths(1);
    return tracks;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CamTracks* tracks = TwoTracks();
    static SceneMap* map = new SceneMap();
    map->camTracks = tracks;
    if (map->ParseFile(data, size) != 0) return 0;
    if (map->modelCount < 0 || map->modelCount > kMaxMapModels) std::abort();
    if (map->instanceCount < 0 || map->instanceCount > kMaxMapInstances) std::abort();
    for (int m = 0; m < map->modelCount; ++m)
        if (!std::memchr(map->models[m].meshName, 0, kMapNameLength) ||
            !std::memchr(map->models[m].animName, 0, kMapNameLength))
            std::abort();
    for (int i = 0; i < map->instanceCount; ++i) {
        const MapInstance& in = map->instances[i];
        if (in.modelIndex < 0 || in.modelIndex >= map->modelCount) std::abort();
    }
    const std::vector<uint8_t> written = map->Serialize();
    if (map->ParseFile(written.data(), written.size()) != 0 || map->Serialize() != written) std::abort();
    BuildShotList(*tracks, *map);
    for (int i = 0; i < map->instanceCount; ++i) map->instances[i].segment = map->instances[i].startSegment;
    map->playback = 1;
    map->Update(0.5f);
    return 0;
}
