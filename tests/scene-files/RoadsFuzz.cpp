// libFuzzer target: any bytes as "Data/Road.erd". The reader must stay in bounds and either
// refuse the bytes or load roads within the capacities, with names that fit "Texture/",
// written back to bytes it reads the same way.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "scene/roads/RoadManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static RoadManager* roads = new RoadManager();
    if (roads->ParseFile(data, size) != 0) return 0;
    if (roads->roadCount < 0 || roads->roadCount > kMaxRoads) std::abort();
    for (int r = 0; r < roads->roadCount; ++r) {
        const Road& road = roads->roads[r];
        if (road.pointCount > kMaxRoadPoints) std::abort();
        if (std::strlen(road.texture.name) + std::strlen(kRoadTextureFolder) >= kTextureNameLength) std::abort();
    }
    const std::vector<uint8_t> written = roads->Serialize();
    if (roads->ParseFile(written.data(), written.size()) != 0 || roads->Serialize() != written) std::abort();
    return 0;
}
