#pragma once
// The packed media archive 453 of the build, read through the archive reader, and the
// scene's readers applied to its members.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/Model.h"
#include "scene/map/SceneMap.h"
#include "scene/roads/RoadManager.h"
#include "scene/tracks/CamTracks.h"

class TownArchive {
public:
    static const TownArchive& Get(); // read once for all tests
    bool Has(const std::string& name) const;
    std::vector<uint8_t> Extract(const std::string& name) const;
    const std::vector<std::string>& Names() const { return names; }

    // The scene files, parsed; the tracks first, since the map checks its tracks.
    std::unique_ptr<CamTracks> Tracks() const;
    std::unique_ptr<RoadManager> Roads() const;
    std::unique_ptr<SceneMap> Map(CamTracks* tracks) const;
    // A mesh of "Meshes/", read with its animation when it has one; nullptr when absent.
    std::unique_ptr<Model> Mesh(const std::string& name) const;

private:
    TownArchive();
    std::vector<uint8_t> bytes;
    std::vector<std::string> names;
};

// The member name as the reader compares it: letter case and '\', '/', '_' folded.
std::string FoldedName(const std::string& name);
