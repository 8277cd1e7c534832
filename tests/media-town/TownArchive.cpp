/*
 * Reads the packed archive into memory once and hands out its members as raw bytes or as parsed
 * scene objects. The constructor keeps the file's bytes and the member names; Extract() reads from
 * those bytes on each call, and the parsing methods build on Extract(). A failure comes back as an
 * empty vector or nullptr, which the caller has to check. Parsed objects belong to the caller.
 */
#include "TownArchive.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "archive/Archive.h"

TownArchive::TownArchive()
{
    std::ifstream file(TOWN_ARCHIVE, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    MemoryFile archive = {bytes.data(), static_cast<uint32_t>(bytes.size()), 0};
    ArchiveEntryInfo* list = nullptr;
    ArchiveListFiles(&archive, &list);
    // The names are copied into strings, so the list can be freed afterwards.
    for (const ArchiveEntryInfo* entry = list; entry; entry = entry->next) names.push_back(entry->name);
    ArchiveFreeFileList(list);
}

const TownArchive& TownArchive::Get()
{
    static const TownArchive archive;
    return archive;
}

std::vector<uint8_t> TownArchive::Extract(const std::string& name) const
{
    MemoryFile archive = {bytes.data(), static_cast<uint32_t>(bytes.size()), 0};
    char* data = nullptr;
    unsigned size = 0;
    if (!ArchiveExtractFile(&data, &size, name.c_str(), &archive, nullptr)) return {};
    std::vector<uint8_t> out(data, data + size);
    std::free(data);
    return out;
}

bool TownArchive::Has(const std::string& name) const
{
    const std::string folded = FoldedName(name);
    for (const std::string& n : names)
        if (FoldedName(n) == folded) return true;
    return false;
}

std::unique_ptr<CamTracks> TownArchive::Tracks() const
{
    auto tracks = std::make_unique<CamTracks>();
    const std::vector<uint8_t> data = Extract("Data/Cam_Tracks.evd");
    if (data.empty() || tracks->ParseFile(data.data(), data.size()) != 0) return nullptr;
    return tracks;
}

std::unique_ptr<RoadManager> TownArchive::Roads() const
{
    auto roads = std::make_unique<RoadManager>();
    const std::vector<uint8_t> data = Extract("Data/Road.erd");
    if (data.empty() || roads->ParseFile(data.data(), data.size()) != 0) return nullptr;
    return roads;
}

std::unique_ptr<SceneMap> TownArchive::Map(CamTracks* tracks) const
{
    auto map = std::make_unique<SceneMap>();
    // Set before ParseFile(), which needs the tracks. The map keeps the bare pointer, so the
    // tracks should outlive it.
    map->camTracks = tracks;
    const std::vector<uint8_t> data = Extract("Data/Map.emp");
    if (data.empty() || map->ParseFile(data.data(), data.size()) != 0) return nullptr;
    return map;
}

std::unique_ptr<Model> TownArchive::Mesh(const std::string& name) const
{
    const std::vector<uint8_t> data = Extract("Meshes/" + name);
    auto model = std::make_unique<Model>();
    if (data.empty() || !model->ReadMesh(data.data(), data.size())) return nullptr;
    model->ComputeBounds();
    model->UpdateScaleMatrix();
    model->UpdateWorldMatrix();
    return model;
}

std::string FoldedName(const std::string& name)
{
    std::string folded;
    // tolower() is undefined for negative char values, hence the cast. "Meshes\Water_1.EMD"
    // becomes "meshes/water/1.emd".
    for (char c : name) folded += c == '\\' || c == '_' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}
