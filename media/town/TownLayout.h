#pragma once
// The plan of the town in world units: streets, the river and its quays, the square with the
// fountain, the bridge, building plots, lamps and the landmarks. Models, roads, camera tracks
// and the plan picture are all made from this one description.
#include <vector>

#include "MeshBuilder.h"

namespace town {
// Fixed by the scene: the spray's emitter, the water model's fitted box and the mirror plane.
constexpr Vec3 kSprayEmitter = {-1652.2f, -959.2f, -1552.0f};
constexpr float kWaterCentreX = -2494.48f, kWaterCentreY = -1719.54f, kWaterCentreZ = -3625.35f;
constexpr float kWaterFitHeight = 1118.05f;
constexpr float kWaterSurface = kWaterCentreY + kWaterFitHeight / 2; // top of the fitted box
constexpr float kMirrorLevel = -1155.0f; // nothing of the town goes below it

constexpr float kGround = -1080.0f;      // streets, squares and quays
constexpr float kStreetHalfWidth = 60.0f; // pavement 20, road 80, pavement 20
constexpr float kLampSpacing = 200.0f;
constexpr float kRiverSouth = -2300.0f, kRiverNorth = -2060.0f; // the river runs along x
constexpr float kCoreWest = -3800.0f, kCoreEast = 400.0f, kCoreSouth = -3600.0f, kCoreNorth = -100.0f;
// Suburbs: two rings of blocks round the core, its streets running on between them.
constexpr float kSuburbBlock = 520.0f, kSuburbStreet = 2 * kStreetHalfWidth;
constexpr float kSuburbReach = 2 * (kSuburbBlock + kSuburbStreet);
constexpr float kWorldWest = -9000.0f, kWorldEast = 6000.0f, kWorldSouth = -9000.0f, kWorldNorth = 5000.0f;
constexpr float kSquareWest = -1960.0f, kSquareEast = -1340.0f, kSquareSouth = -1940.0f, kSquareNorth = -1310.0f;
constexpr float kBridgeStreetX = -2400.0f;
constexpr float kBridgeDeck = kGround;
constexpr float kBridgeArchTop = -1100.0f;
// Street centre lines: those along x (at these z) and those along z (at these x).
constexpr float kStreetsAlongX[] = {-3000.0f, -2360.0f, -2000.0f, -1250.0f, -600.0f};
constexpr float kStreetsAlongZ[] = {-3100.0f, -2400.0f, -1000.0f, -300.0f};
constexpr Vec3 kWindmill = {-3480.0f, kGround, -2640.0f};
constexpr Vec3 kSignDrum = {-1400.0f, kGround, -1370.0f};
constexpr float kBoatHeight = 26.0f;
constexpr float kBoatLevel = kMirrorLevel + kBoatHeight / 2; // the boat's box centre on the water

struct Rect {
    float x0, z0, x1, z1;
    bool Contains(float x, float z) const { return x > x0 && x < x1 && z > z0 && z < z1; }
};

enum class Roof { Gable, Hip, Mansard, Flat, Pyramid };

struct BuildingDesign {
    const char* name;
    int facade;        // index into tex::kFacades
    Roof roof;
    int minFloors, maxFloors;
    float floorHeight;
    float bayWidth;
};

struct Building {
    Rect plot;
    int design;
    int floors;
    int frontSide;     // 0 south (-z), 1 east (+x), 2 north (+z), 3 west (-x)
    int atlasColumn, atlasOffset; // where its windows sit in the light-map atlas
    int sign;          // -1 none, else which neon sign hangs on its front
    float Height() const;
};

struct Lamp {
    float x, z;
};

enum class CellKind { Crossing, StreetAlongX, StreetAlongZ, Square, Block, Outskirts };

struct GroundCell {
    Rect rect;
    CellKind kind;
    float streetCentre; // centre line of the street the cell belongs to
};

struct Layout {
    std::vector<GroundCell> cells;
    std::vector<Rect> blocks;
    std::vector<Building> buildings;
    std::vector<Lamp> lamps;
    Rect townHall;
};

extern const BuildingDesign kDesigns[];
extern const int kDesignCount;

Layout MakeLayout(unsigned seed);
bool OnStreetAlongX(float z, float* centre);
bool OnStreetAlongZ(float x, float* centre);
bool InRiver(float z);
} // namespace town
