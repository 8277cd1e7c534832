#pragma once
// A top-down picture of the town (north up) for checking the layout by eye: ground, river,
// buildings, lamps, roads, camera tracks and map instances.
#include <string>

#include "TownLayout.h"
#include "TownScene.h"

bool DrawTownPlan(const town::Layout& layout, const TownScene& scene, const std::string& path);
