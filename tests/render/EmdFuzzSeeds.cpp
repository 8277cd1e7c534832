// Writes the .emd fuzz seeds (the test meshes' shapes) into the folder given.
//   emd_fuzz_seeds DIR
#include <cstdio>
#include <string>

#include "base/WholeFile.h"
#include "render/EmdWriter.h"

namespace {

bool Save(const std::string& path, const emd::Mesh& mesh) {
    const std::vector<uint8_t> bytes = emd::Write(mesh);
    return WriteWholeFile(path.c_str(), bytes.data(), bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: emd_fuzz_seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    emd::Mesh quad;
    // The last argument is the material index; this mesh has no materials, hence -1, while the
    // textured quads below use 0 and 1.
    quad.objects = {emd::Quad("quad", -1, -1, 1, 1, 0.5f, -1)};

    emd::Mesh textured;
    emd::Material fence, road;
    fence.texture1 = "fence.tga";
    road.texture1 = "rl01.jpg";
    road.texture2 = "rl01_light.jpg";
    textured.materials = {fence, road};
    textured.objects = {emd::Quad("glass", -1, -1, 0, 1, 0.5f, 0), emd::Quad("wall", 0, -1, 1, 1, 0.5f, 1)};
    textured.objects[1].groups[0].sets.push_back({{0, 0, 0}, {0, 0, 0}});
    textured.objects[1].vertices[3].sets.push_back({{0.5f, 0.5f}});

    // Copied before the bones are added, so the plain quad is still boneless when it is saved.
    emd::Mesh skinned = quad;
    skinned.bones = {{"root", -1}, {"arm", 0}};
    // Each vertex and its first normal follow bone 1 alone at full weight. The loop relies on the
    // quad giving every vertex at least one normal.
    for (emd::Vertex& v : skinned.objects[0].vertices) {
        v.influences = {{1, 1.0f, {0, 1, 0}}};
        v.normals[0].influences = {{1, 1.0f, {0, 0, -1}}};
    }
    // The first failed save stops the rest, so a failure can leave some seeds written. That exits
    // with 1, wrong usage with 2.
    const bool saved = Save(dir + "/quad.emd", quad) && Save(dir + "/textured.emd", textured) &&
                       Save(dir + "/skinned.emd", skinned);
    if (!saved) std::fprintf(stderr, "emd_fuzz_seeds: cannot write to %s\n", dir.c_str());
    return saved ? 0 : 1;
}
