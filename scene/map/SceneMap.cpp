/*
 * Defines the one global map and its empty starting state, and copies models field by field.
 */
#include "scene/map/SceneMap.h"

#include <cstring>

const char kMapMeshFolder[] = "Meshes\\";

SceneMap g_SceneMap;

MapModel::MapModel() : model(), meshFolder{}, meshName{}, animFolder{}, animName{}, alphaRef(0) {}

// A field added to MapModel must be added here too, or copies will silently lack it.
MapModel& MapModel::operator=(const MapModel& other) {
    if (this == &other) return *this;
    model = other.model;
    std::memcpy(meshFolder, other.meshFolder, sizeof(meshFolder));
    std::memcpy(meshName, other.meshName, sizeof(meshName));
    std::memcpy(animFolder, other.animFolder, sizeof(animFolder));
    std::memcpy(animName, other.animName, sizeof(animName));
    alphaRef = other.alphaRef;
    return *this;
}

// The selection starts at -1 because 0 is a valid instance index.
SceneMap::SceneMap()
    : showAll(0), currentModel(0), selectedInstance(-1), editorAxis(0), instanceCount(0), instances{},
      modelCount(0), drawnFaces(0), models(), playback(0), camTracks(nullptr), billboardQuad{},
      billboardBuffer(), billboardTexture() {}
