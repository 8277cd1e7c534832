// Writes the fuzz seeds of the three scene files (the tests' sample contents, and a file
// each at the edge of its capacities) into the folders given.
//   scene_fuzz_seeds TRACKS_DIR MAP_DIR ROADS_DIR
#include <cstdio>
#include <memory>
#include <string>

#include "SceneFileSamples.h"
#include "base/WholeFile.h"

namespace {

bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteWholeFile(path.c_str(), bytes.data(), bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: scene_fuzz_seeds TRACKS_DIR MAP_DIR ROADS_DIR\n");
        return 2;
    }
    auto tracks = std::make_unique<CamTracks>();
    samples::FillTracks(*tracks);
    auto map = std::make_unique<SceneMap>();
    samples::FillMap(*map);
    auto roads = std::make_unique<RoadManager>();
    samples::FillRoads(*roads);
    auto longRoad = std::make_unique<RoadManager>();
    longRoad->roadCount = 1;
    longRoad->roads[0].pointCount = kMaxRoadPoints;
    bool saved = Save(std::string(argv[1]) + "/tracks.evd", tracks->Serialize());
    tracks->trackCount = 1;
    saved = Save(std::string(argv[1]) + "/one-track.evd", tracks->Serialize()) && saved;
    saved = Save(std::string(argv[2]) + "/map.emp", map->Serialize()) && saved;
    saved = Save(std::string(argv[3]) + "/roads.erd", roads->Serialize()) && saved;
    saved = Save(std::string(argv[3]) + "/long-road.erd", longRoad->Serialize()) && saved;
    if (!saved) std::fprintf(stderr, "scene_fuzz_seeds: cannot write the seeds\n");
    return saved ? 0 : 1;
}
