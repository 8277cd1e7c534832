// Writes the scene-render tests' generated archive members (the map, its meshes and animation,
// the bump caustic frames) into a staging folder.
// Usage: make_scene_render_media OUTPUT_DIR
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "SceneRenderMedia.h"
#include "base/WholeFile.h"

namespace {

bool Save(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    return WriteWholeFile(path.string().c_str(), bytes.data(), bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    using namespace scene_render_media;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    bool saved = Save(dir / kMapMember, MapFile()) && Save(dir / "Meshes" / kWallMesh, emd::Write(WallMesh())) &&
                 Save(dir / "Meshes" / kWalkerMesh, emd::Write(WalkerMesh())) &&
                 Save(dir / "Meshes" / kWalkerAnimation, esa::Write(WalkerAnimation()));
    // Named as the saver names its bump set: the image decoder goes by the bytes, not the name.
    for (int i = 0; i < kBumpFrameCount && saved; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Texture/Water/CAUST%02d_ddn.jpg", i);
        saved = Save(dir / name, BumpFrame(kBumpFrames[i]));
    }
    if (!saved) {
        std::fprintf(stderr, "make_scene_render_media: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
