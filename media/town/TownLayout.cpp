/*
 * Turns a seed and the fixed coordinates into one Layout. The world is first cut into ground
 * cells, and those inside the core that are neither street, river nor square become blocks. The
 * blocks are then lined with buildings, and their columns and rows, widened by two rings, give the
 * suburb blocks. Lamps come last and read only the cells. A single random generator runs through
 * the building steps, so the order of blocks, rows and draws decides the result: one draw more or
 * less changes the buildings made after it.
 */
#include "TownLayout.h"

#include <algorithm>
#include <cmath>

#include "TownRandom.h"
#include "TownTextures.h"

namespace town {

// The order counts: designs are referred to by index. The tower must stay last, since FillBlock
// draws from the entries before it and picks the tower by a separate chance.
const BuildingDesign kDesigns[] = {
    {"brick gable", 0, Roof::Gable, 3, 5, 40.0f, 50.0f},
    {"plaster hip", 1, Roof::Hip, 3, 4, 38.0f, 55.0f},
    {"stone mansard", 2, Roof::Mansard, 4, 6, 42.0f, 52.0f},
    {"modern flat", 3, Roof::Flat, 6, 10, 36.0f, 45.0f},
    {"ochre terrace", 4, Roof::Flat, 3, 5, 38.0f, 50.0f},
    {"blue steep gable", 5, Roof::Gable, 2, 4, 36.0f, 48.0f},
    {"stone tower", 2, Roof::Pyramid, 8, 12, 40.0f, 45.0f},
};
const int kDesignCount = static_cast<int>(sizeof kDesigns / sizeof kDesigns[0]);
constexpr int kTowerDesign = 6;

float Building::Height() const { return floors * kDesigns[design].floorHeight; }

static bool NearLine(float value, const float* lines, size_t count, float halfWidth, float* centre)
{
    for (size_t i = 0; i < count; ++i)
        if (std::fabs(value - lines[i]) < halfWidth) {
            if (centre) *centre = lines[i];
            return true;
        }
    return false;
}

bool OnStreetAlongX(float z, float* centre)
{
    return NearLine(z, kStreetsAlongX, std::size(kStreetsAlongX), kStreetHalfWidth, centre);
}
bool OnStreetAlongZ(float x, float* centre)
{
    return NearLine(x, kStreetsAlongZ, std::size(kStreetsAlongZ), kStreetHalfWidth, centre);
}
bool InRiver(float z) { return z > kRiverSouth && z < kRiverNorth; }

template <typename T> static std::vector<T> Breaks(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// Splits the world into cells on every street edge, the river and the square. The core's
// streets run on through the suburbs; beyond them lies open land.
static void MakeCells(Layout& layout)
{
    // Each edge where the kind of ground can change has to be a break here. Then no cell straddles
    // an edge, and testing its centre alone settles its kind. The street at x = -2400 adds -2460
    // and -2340, for instance. Edges that coincide, such as the river's north bank and a street
    // edge at z = -2060, are merged by Breaks.
    std::vector<float> xs = {kWorldWest, kWorldEast, kCoreWest, kCoreEast, kSquareWest, kSquareEast,
                             kCoreWest - kSuburbReach, kCoreEast + kSuburbReach};
    for (float x : kStreetsAlongZ) xs.insert(xs.end(), {x - kStreetHalfWidth, x + kStreetHalfWidth});
    std::vector<float> zs = {kWorldSouth, kWorldNorth, kCoreSouth, kCoreNorth, kRiverSouth, kRiverNorth, kSquareSouth, kSquareNorth,
                             kCoreSouth - kSuburbReach, kCoreNorth + kSuburbReach};
    for (float z : kStreetsAlongX) zs.insert(zs.end(), {z - kStreetHalfWidth, z + kStreetHalfWidth});
    xs = Breaks(xs);
    zs = Breaks(zs);
    const Rect square = {kSquareWest, kSquareSouth, kSquareEast, kSquareNorth};
    const Rect core = {kCoreWest, kCoreSouth, kCoreEast, kCoreNorth};
    const Rect reach = {kCoreWest - kSuburbReach, kCoreSouth - kSuburbReach, kCoreEast + kSuburbReach, kCoreNorth + kSuburbReach};
    for (size_t j = 0; j + 1 < zs.size(); ++j)
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            const Rect r = {xs[i], zs[j], xs[i + 1], zs[j + 1]};
            const float cx = (r.x0 + r.x1) / 2, cz = (r.z0 + r.z1) / 2;
            if (InRiver(cz)) continue;
            float alongX = 0, alongZ = 0;
            const bool inX = OnStreetAlongZ(cx, &alongZ), inZ = OnStreetAlongX(cz, &alongX);
            // The order of the tests matters. Beyond the reach even a street line is open land;
            // inside it streets are tested before the core, so they run on through the suburbs.
            if (!reach.Contains(cx, cz)) layout.cells.push_back({r, CellKind::Outskirts, 0});
            else if (inX && inZ) layout.cells.push_back({r, CellKind::Crossing, 0});
            else if (inZ) layout.cells.push_back({r, CellKind::StreetAlongX, alongX});
            else if (inX) layout.cells.push_back({r, CellKind::StreetAlongZ, alongZ});
            else if (!core.Contains(cx, cz)) layout.cells.push_back({r, CellKind::Outskirts, 0});
            else if (square.Contains(cx, cz)) layout.cells.push_back({r, CellKind::Square, 0});
            else {
                layout.cells.push_back({r, CellKind::Block, 0});
                layout.blocks.push_back(r);
            }
        }
}

// Buildings round the edge of a block, fronts to the streets; the middle stays a courtyard.
static void FillBlock(Layout& layout, const Rect& block, TownRandom& random, bool southOnly, bool suburb = false)
{
    const float depthSouth = random.Range(100, 150), depthNorth = random.Range(100, 150);
    auto row = [&](float a0, float a1, int side, float depth) {
        float a = a0;
        // A remainder of 60 or less stays empty. The width is stretched to the end when less than
        // 90 would be left: with 250 to go and a width of 170, 80 would remain, so the plot takes
        // all 250. The same test cuts a width that overshoots the end.
        while (a1 - a > 60) {
            float width = random.Range(110, 200);
            if (a1 - (a + width) < 90) width = a1 - a;
            Building b{};
            const float lo = a + 1, hi = a + width - 1;
            switch (side) {
            case 0: b.plot = {lo, block.z0, hi, block.z0 + depth}; break;
            case 2: b.plot = {lo, block.z1 - depth, hi, block.z1}; break;
            case 3: b.plot = {block.x0, lo, block.x0 + depth, hi}; break;
            default: b.plot = {block.x1 - depth, lo, block.x1, hi}; break;
            }
            b.design = random.Below(kDesignCount - 1);
            // The draw comes before the width test, so wide plots use up a number too; in the
            // suburbs the draw is skipped altogether.
            if (!suburb && random.Below(14) == 0 && width < 150) b.design = kTowerDesign;
            const BuildingDesign& d = kDesigns[b.design];
            b.floors = suburb ? d.minFloors : d.minFloors + random.Below(d.maxFloors - d.minFloors + 1);
            b.frontSide = side;
            b.atlasColumn = random.Below(tex::kAtlasCells);
            b.atlasOffset = random.Below(tex::kAtlasCells);
            b.sign = random.Below(6) == 0 ? random.Below(2) : -1;
            layout.buildings.push_back(b);
            a += width;
        }
    };
    row(block.x0, block.x1, 0, depthSouth);
    if (southOnly) return;
    row(block.x0, block.x1, 2, depthNorth);
    if (suburb) return;
    const float z0 = block.z0 + depthSouth + 2, z1 = block.z1 - depthNorth - 2;
    // The side rows fill only what the south and north rows leave, 2 units clear of each. Their
    // depth of at most 140 fits twice into the narrowest core block, 280 wide from x = -1340 to
    // -1060; deeper rows would overlap there.
    if (z1 - z0 > 80) {
        row(z0, z1, 3, random.Range(100, 140));
        row(z0, z1, 1, random.Range(100, 140));
    }
}

// Lamps on alternate pavements of every street, one lamp spacing apart, where the street
// light map puts its pools; and on the square where its light map puts them.
static void PlaceLamps(Layout& layout)
{
    for (const GroundCell& cell : layout.cells) {
        const Rect& r = cell.rect;
        if (cell.kind == CellKind::StreetAlongX || cell.kind == CellKind::StreetAlongZ) {
            const bool alongX = cell.kind == CellKind::StreetAlongX;
            const float a0 = alongX ? r.x0 : r.z0, a1 = alongX ? r.x1 : r.z1;
            for (int side = 0; side < 2; ++side) {
                const float phase = side == 0 ? 0.25f : 0.75f;
                const float across = cell.streetCentre - kStreetHalfWidth + (side == 0 ? 0.06f : 0.94f) * 2 * kStreetHalfWidth;
                // Counting starts from multiples of the lamp spacing in world units, not from the
                // cell's edge, because the street light map is laid the same way. In the cell from
                // x = -2340 to -1960, side 0 starts at -2400 + 50 = -2350, which lies before the
                // cell and is skipped, and places one lamp at -2150.
                for (float a = std::floor(a0 / kLampSpacing) * kLampSpacing + phase * kLampSpacing; a < a1; a += kLampSpacing) {
                    if (a < a0 + 15 || a > a1 - 15) continue;
                    layout.lamps.push_back(alongX ? Lamp{a, across} : Lamp{across, a});
                }
            }
        } else if (cell.kind == CellKind::Square) {
            const float step = (kSquareEast - kSquareWest) / 4;
            for (float x = kSquareWest + step / 2; x < kSquareEast; x += step)
                for (float z = kSquareSouth + step / 2; z < kSquareNorth; z += step) {
                    if (!r.Contains(x, z)) continue;
                    const float dx = x - kSprayEmitter.x, dz = z - kSprayEmitter.z;
                    const float sx = x - kSignDrum.x, sz = z - kSignDrum.z;
                    if (dx * dx + dz * dz > 210 * 210 && sx * sx + sz * sz > 40 * 40) layout.lamps.push_back({x, z});
                }
        }
    }
}

Layout MakeLayout(unsigned seed)
{
    Layout layout;
    TownRandom random(seed);
    MakeCells(layout);
    // The town hall faces the square from the north across the street.
    layout.townHall = {kSquareWest + 80, kSquareNorth + 2 * kStreetHalfWidth, kSquareEast - 80, kSquareNorth + 2 * kStreetHalfWidth + 200};
    for (const Rect& block : layout.blocks) {
        const bool windmillBlock = block.Contains(kWindmill.x, kWindmill.z);
        // Contains is false on the edge itself and the hall's front lies on the block's south
        // edge, hence the point 10 units further in. The hall gets the block to itself.
        const bool hallBlock = block.Contains((layout.townHall.x0 + layout.townHall.x1) / 2, layout.townHall.z0 + 10);
        if (hallBlock) continue;
        FillBlock(layout, block, random, windmillBlock);
    }
    // Lower suburbs round the core, on the line of its streets, so no street ends at the
    // edge of the world.
    std::vector<std::pair<float, float>> xs, zs;
    for (const Rect& block : layout.blocks) {
        xs.push_back({block.x0, block.x1});
        if (!InRiver(block.z0 + 1)) zs.push_back({block.z0, block.z1});
    }
    // Ring 0 lies 120 to 640 units outside the core and ring 1 760 to 1280, which ends exactly at
    // kSuburbReach, where MakeCells stops the streets.
    for (int ring = 0; ring < 2; ++ring) {
        const float near = kSuburbStreet + ring * (kSuburbBlock + kSuburbStreet), far = near + kSuburbBlock;
        xs.insert(xs.end(), {{kCoreWest - far, kCoreWest - near}, {kCoreEast + near, kCoreEast + far}});
        zs.insert(zs.end(), {{kCoreSouth - far, kCoreSouth - near}, {kCoreNorth + near, kCoreNorth + far}});
    }
    xs = Breaks(xs);
    zs = Breaks(zs);
    for (const auto& z : zs)
        for (const auto& x : xs) {
            const Rect block = {x.first, z.first, x.second, z.second};
            // Rows and columns are crossed freely, so the core's own blocks come up again and must
            // be left out, or they would be built twice.
            const bool inCore = block.x0 >= kCoreWest && block.x1 <= kCoreEast && block.z0 >= kCoreSouth && block.z1 <= kCoreNorth;
            if (!inCore) FillBlock(layout, block, random, false, true);
        }
    PlaceLamps(layout);
    return layout;
}

} // namespace town
