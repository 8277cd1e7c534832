// Writes the .esa fuzz seeds (animations for the fuzz target's two-bone quad) into the
// folder given.
//   esa_fuzz_seeds DIR
#include <cstdio>
#include <string>

#include "EsaWriter.h"
#include "base/WholeFile.h"

namespace {

bool Save(const std::string& path, const esa::Animation& animation) {
    const std::vector<uint8_t> bytes = esa::Write(animation);
    return WriteWholeFile(path.c_str(), bytes.data(), bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: esa_fuzz_seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    esa::Animation still;
    still.length = 1000;
    still.keyStep = 100;
    // Keys run from 0 to 1000 inclusive, so each track gets 11 positions and 11 rotations.
    still.tracks = {esa::StillTrack(1000, 100, {0, 0, 0}), esa::StillTrack(1000, 100, {0, 1, 0})};

    esa::Animation turning;
    turning.length = 200;
    turning.keyStep = 100;
    // The root turns about z by 90 degrees at 100 and 180 at 200. The arm has one position key and
    // no rotation key at 200, so sampling late times has to cope with tracks shorter than the
    // animation.
    esa::Track root, arm;
    root.positions = {{0, {0, 0, 0}}, {100, {1, 0, 0}}, {200, {2, 0, 0}}};
    root.rotations = {{0, {0, 0, 0, 1}}, {100, {0, 0, 0.7071f, 0.7071f}}, {200, {0, 0, 1, 0}}};
    arm.positions = {{0, {0, 3, 0}}};
    arm.rotations = {{0, {0, 0, 0, 1}}, {100, {0.7071f, 0, 0, 0.7071f}}};
    // The file stores neither bone names nor a track count, so the tracks must match the mesh's
    // bones in number and order: root, then arm.
    turning.tracks = {root, arm};

    const bool saved = Save(dir + "/still.esa", still) && Save(dir + "/turning.esa", turning);
    if (!saved) std::fprintf(stderr, "esa_fuzz_seeds: cannot write to %s\n", dir.c_str());
    return saved ? 0 : 1;
}
