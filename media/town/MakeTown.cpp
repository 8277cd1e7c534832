// Makes the night town: textures, meshes, animations and the scene files, written into the
// media archive's staging folder, and a plan picture of the layout. Usage:
//   make_town <staging folder> <plan picture> [<member list to check against>]
// The same seed gives the same bytes; the member list (the archive's, kept in the source
// tree) must match what is written, so the build packs exactly these members.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "TownLayout.h"
#include "TownModels.h"
#include "TownPlan.h"
#include "TownScene.h"
#include "TownTextures.h"
#include "base/WholeFile.h"

namespace {

constexpr unsigned kTownSeed = 20261219;

// mkdir makes one level only, so the parent of the path must exist already. A folder left from an
// earlier run gives EEXIST and counts as made, which lets the program write into the same staging
// folder again.
bool MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const bool ok = WriteWholeFile(path.c_str(), bytes.data(), bytes.size());
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

// Compares the two lists sorted, so the order of lines does not matter, but a name listed twice
// has to be made twice. Blank lines and lines starting with # are skipped. A list that cannot be
// opened reads as empty: then each member made is reported as not in the list and the result is
// false.
bool MatchesList(const std::vector<std::string>& members, const std::string& listPath)
{
    std::ifstream list(listPath);
    std::vector<std::string> expected;
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#') expected.push_back(line);
    std::vector<std::string> made = members;
    std::sort(made.begin(), made.end());
    std::sort(expected.begin(), expected.end());
    if (made == expected) return true;
    for (const std::string& m : made)
        if (!std::binary_search(expected.begin(), expected.end(), m)) std::fprintf(stderr, "not in the list: %s\n", m.c_str());
    for (const std::string& e : expected)
        if (!std::binary_search(made.begin(), made.end(), e)) std::fprintf(stderr, "not made: %s\n", e.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_town <staging folder> <plan picture> [<member list>]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::string root = argv[1];
    // The empty entry is the staging folder itself and has to come first, because the other three
    // are made inside it.
    for (const char* folder : {"", "/Texture", "/Meshes", "/Data"})
        if (!MakeFolder(root + folder)) {
            std::fprintf(stderr, "cannot make %s%s\n", root.c_str(), folder);
            return 1;
        }
    std::vector<std::string> members;
    bool ok = MakeTownTextures(root + "/Texture", members);

    const town::Layout layout = town::MakeLayout(kTownSeed);
    const std::vector<TownModel> models = MakeTownModels(layout);
    size_t triangles = 0;
    for (const TownModel& model : models) {
        // The write stands left of && so that it still runs after an earlier failure; swapped, the
        // first error would skip the later files and hide their messages.
        ok = WriteBytes(root + "/Meshes/" + model.mesh, model.builder.Bytes()) && ok;
        members.push_back("Meshes/" + model.mesh);
        // The bytes decide here, not the name: still models carry the name "none" with no bytes,
        // and must add neither a file nor a member.
        if (!model.animationBytes.empty()) {
            ok = WriteBytes(root + "/Meshes/" + model.animation, model.animationBytes) && ok;
            members.push_back("Meshes/" + model.animation);
        }
        if (model.mesh != "water.EMD") triangles += model.builder.TriangleCount();
    }
    const TownScene scene = MakeTownScene(models);
    ok = WriteBytes(root + "/Data/Cam_Tracks.evd", SerializeTracks(scene)) && ok;
    ok = WriteBytes(root + "/Data/Road.erd", SerializeRoads(scene)) && ok;
    ok = WriteBytes(root + "/Data/Map.emp", SerializeMap(scene, models)) && ok;
    members.insert(members.end(), {"Data/Cam_Tracks.evd", "Data/Road.erd", "Data/Map.emp"});
    ok = DrawTownPlan(layout, scene, argv[2]) && ok;
    // Without a list the member names go to standard output, while the summary below goes to
    // standard error, so the output can be redirected into a file of the form MatchesList reads.
    if (argc > 3) ok = MatchesList(members, argv[3]) && ok;
    else
        for (const std::string& m : members) std::printf("%s\n", m.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "town: %zu buildings, %zu lamps, %zu map triangles, %zu members in %.2f s\n",
                 layout.buildings.size(), layout.lamps.size(), triangles, members.size(), seconds);
    return ok ? 0 : 1;
}
