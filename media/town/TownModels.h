#pragma once
// The town's meshes and animations, made from the layout. Each model is built in world
// units, so a map instance places it with its box centre as position and its box height as
// size; the boat, which rides a track, is built round its own origin, bow along +x.
#include <cstdint>
#include <string>
#include <vector>

#include "MeshBuilder.h"
#include "TownLayout.h"

struct TownModel {
    std::string mesh;      // member name in "Meshes/"
    std::string animation; // member name in "Meshes/", or "none"
    MeshBuilder builder;
    std::vector<uint8_t> animationBytes;
    int alphaRef = 48;
    bool worldPlaced = true; // false: built round its origin (placed by a track)
};

std::vector<TownModel> MakeTownModels(const town::Layout& layout);
// The box of a mesh's vertices (every object, drawn or not).
void MeshBox(const MeshBuilder& mesh, Vec3* min, Vec3* max);
