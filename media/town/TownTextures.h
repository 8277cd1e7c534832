#pragma once
// The town's textures: albedo images (the town by day) and night light maps, drawn
// procedurally from a seed, plus the animated sign lists. Models refer to them by these
// names (folder "Texture/").
#include <string>
#include <vector>

namespace tex {
// Facades: one tile is two window bays by one floor; the window sits in the same place of
// every bay, as in the light-map atlases.
constexpr const char* kFacades[] = {"facadebrick.jpg", "facadeplaster.jpg", "facadestone.jpg",
                                    "facademodern.jpg", "facadeochre.jpg",  "facadeblue.jpg"};
constexpr int kFacadeCount = 6;
// Light-map atlases of 16 x 16 window cells: street fronts (brighter walls) and the sides.
constexpr const char* kLightFront = "lmfront.jpg";
constexpr const char* kLightSide = "lmside.jpg";
constexpr int kAtlasCells = 16;
constexpr const char* kLightWall = "lmwall.jpg";     // walls without windows: dim blue-grey
constexpr const char* kLightRoof = "lmroof.jpg";     // moonlit roofs
constexpr const char* kLightStreet = "lmstreet.jpg"; // one lamp spacing of street, lamp pools
constexpr const char* kLightSquare = "lmsquare.jpg"; // paving round a lamp
constexpr const char* kLightGround = "lmground.jpg"; // courtyards and the outskirts
constexpr const char* kLightQuay = "lmquay.jpg";     // quay walls: lit at the top
constexpr const char* kLightFull = "lmfull.jpg";     // mid grey: shows the albedo as it is
constexpr const char* kLightFountain = "lmfountain.jpg"; // lit from the basin: bright low, dimmer high (v 1 at the foot)
constexpr const char* kRoofTiles = "rooftiles.jpg";
constexpr const char* kRoofSlate = "roofslate.jpg";
constexpr const char* kRoofFlat = "roofflat.jpg";
constexpr const char* kStreet = "street.jpg";    // u along the street, v across: pavement, road, pavement
constexpr const char* kCrossing = "crossing.jpg";
constexpr const char* kPaving = "paving.jpg";
constexpr const char* kCourtyard = "courtyard.jpg";
constexpr const char* kGrass = "grass.jpg";
constexpr const char* kQuayStone = "quaystone.jpg";
constexpr const char* kFountainStone = "fountainstone.jpg";
constexpr const char* kMetal = "lampmetal.jpg";
constexpr const char* kLampGlass = "lampglass.jpg";
constexpr const char* kGlow = "lampglow.tga";      // alpha: drawn in the alpha pass
constexpr const char* kWood = "wood.jpg";
constexpr const char* kSail = "sailcloth.tga";     // lattice sails, alpha
constexpr const char* kHull = "boathull.jpg";
constexpr const char* kRiverBed = "riverbed.jpg";  // the water's own material (the scene draws it with the caustics)
constexpr const char* kSignA = "signcafe.ifl";     // flickering neon signs
constexpr const char* kSignB = "signhotel.ifl";
constexpr const char* kSignDrum = "signdrum.ifl";
} // namespace tex

// Writes every texture into dir (the archive's "Texture/" folder) and appends the member
// names, relative to the archive root, to members.
bool MakeTownTextures(const std::string& dir, std::vector<std::string>& members);
