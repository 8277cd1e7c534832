#include "scene/roads/RoadManager.h"

const char kRoadTextureFolder[] = "Texture/";
const char kRoadTextPath[] = "Data//Road.txt";

RoadManager g_RoadManager;
DWORD g_RiverShader;

// Every field starts at zero, as for the one manager in static storage, so a manager built
// anywhere else (a test, a tool) behaves the same.
Road::Road()
    : selectedPoint(0), closed(0), pointCount(0), points{}, builtPoints{}, pairCount(0), ribbonBuffer(),
      outlineBuffer(), textureLength(0.0f), segmentCount(0), texture(), phase(0.0f), speed(0.0f) {}

RoadManager::RoadManager()
    : editMode(0), rebuildCount(0), samplesPerSegment(0), roadCount(0), selectedRoad(0), roads(), selectedAxis(0),
      marker(), moveX(0), moveY(0), moveZ(0), adjustWidth(0), adjustTextureLength(0) {}
