/*
 * Builds the town's meshes from the layout, each in its own MeshBuilder, together with the turning
 * animations of the windmill and the sign drum. Within a model the steps are alike: fetch material
 * numbers, open an object, then add faces with their corners in world coordinates, the boat being
 * the exception. Houses, ground cells and lamps are first sorted by map area, so that an object
 * holds neighbours. The helpers that draw a single house rely on an object being open already.
 * MakeTownModels collects the models in an order that matters for drawing, and MeshBox measures a
 * finished mesh.
 */
#include "TownModels.h"

#include <algorithm>
#include <cmath>

#include "EsaWriter.h"
#include "TownShapes.h"
#include "TownTextures.h"

using namespace town;

namespace {

constexpr float kPi = 3.14159265f;

// Material numbers of one builder, not to be used with another. Each facade picture comes with
// three light maps: for the front of a house, for its other sides, and for gables and parapets.
// front, side and plain are indexed by BuildingDesign::facade, signs by Building::sign.
struct BuildingMaterials {
    int front[tex::kFacadeCount], side[tex::kFacadeCount], plain[tex::kFacadeCount];
    int tiles, slate, flat, signs[2];
};

BuildingMaterials Materials(MeshBuilder& mesh)
{
    BuildingMaterials m{};
    for (int i = 0; i < tex::kFacadeCount; ++i) {
        m.front[i] = mesh.Material(tex::kFacades[i], tex::kLightFront);
        m.side[i] = mesh.Material(tex::kFacades[i], tex::kLightSide);
        m.plain[i] = mesh.Material(tex::kFacades[i], tex::kLightWall);
    }
    m.tiles = mesh.Material(tex::kRoofTiles, tex::kLightRoof);
    m.slate = mesh.Material(tex::kRoofSlate, tex::kLightRoof);
    m.flat = mesh.Material(tex::kRoofFlat, tex::kLightRoof);
    m.signs[0] = mesh.Material(tex::kSignA, tex::kLightFull);
    m.signs[1] = mesh.Material(tex::kSignB, tex::kLightFull);
    return m;
}

// Corner A (left) and B (right) of side s of a plot as seen from outside, and its outward normal.
void SideOf(const Rect& r, int side, float* ax, float* az, float* bx, float* bz, Vec3* normal)
{
    // The side numbers are those of Building::frontSide. Seen from outside, A-bottom, A-top,
    // B-top, B-bottom runs clockwise, which is the winding the meshes need; callers list their
    // corners in that order.
    switch (side) {
    case 0: *ax = r.x0, *az = r.z0, *bx = r.x1, *bz = r.z0, *normal = {0, 0, -1}; break;
    case 1: *ax = r.x1, *az = r.z0, *bx = r.x1, *bz = r.z1, *normal = {1, 0, 0}; break;
    case 2: *ax = r.x1, *az = r.z1, *bx = r.x0, *bz = r.z1, *normal = {0, 0, 1}; break;
    default: *ax = r.x0, *az = r.z1, *bx = r.x0, *bz = r.z0, *normal = {-1, 0, 0}; break;
    }
}

// A facade: bays of the design's width, one tile row a floor; the light map picks a
// window column of the atlas per side so neighbours differ.
void Facade(MeshBuilder& mesh, const Building& b, const BuildingMaterials& m, int side, float y0, float y1)
{
    const BuildingDesign& d = kDesigns[b.design];
    float ax, az, bx, bz;
    Vec3 n;
    SideOf(b.plot, side, &ax, &az, &bx, &bz, &n);
    const float length = std::hypot(bx - ax, bz - az);
    // The bay width bends to fit a whole number of bays: a wall of 198 with bays of 50 gets 4,
    // each 49.5 wide, and even a very short wall gets one. The facade tile is two bays wide, so u
    // ends at 4 / 2 = 2.
    const int bays = std::max(1, static_cast<int>(std::lround(length / d.bayWidth)));
    const float floors = (y1 - y0) / d.floorHeight;
    const float col = static_cast<float>((b.atlasColumn + side * 5) % tex::kAtlasCells);
    // Rows of the atlas are counted from the bottom, where v is 1. The band covers as many rows as
    // the wall has floors, moved up by 0, 1 or 2 rows: 4 floors with a shift of 1 take the rows
    // from 1 to 5 above the bottom edge.
    const float top = (tex::kAtlasCells - floors - (b.atlasOffset % 3)) / tex::kAtlasCells;
    const float bottom = (tex::kAtlasCells - (b.atlasOffset % 3)) / static_cast<float>(tex::kAtlasCells);
    const Vec3 p[4] = {{ax, y0, az}, {ax, y1, az}, {bx, y1, bz}, {bx, y0, bz}};
    const Uv uv0[4] = {{0, floors}, {0, 0}, {bays / 2.0f, 0}, {bays / 2.0f, floors}};
    const float u0 = col / tex::kAtlasCells, u1 = (col + bays) / tex::kAtlasCells;
    // Offset rows above the ground floor keep the shop row at street level only.
    const Uv uv1[4] = {{u0, b.atlasOffset % 3 ? bottom : 1.0f}, {u0, top}, {u1, top}, {u1, b.atlasOffset % 3 ? bottom : 1.0f}};
    const int material = side == b.frontSide ? m.front[d.facade] : m.side[d.facade];
    FaceUv(mesh, material, p, uv0, uv1, 4, n);
}

// Plain wall (gables, parapets): the band of the facade tile above the windows.
void PlainFace(MeshBuilder& mesh, int material, const Vec3* p, int count, Vec3 outward, float bayWidth)
{
    Uv uv0[4], uv1[4];
    // The u coordinate is the point's place along the wall's horizontal direction in the world, so
    // walls in one plane continue each other's pattern. outward must have a horizontal part: a
    // vertical one would leave nothing to normalise.
    const Vec3 across = Normalised({-outward.z, 0.0f, outward.x});
    for (int i = 0; i < count; ++i) {
        const float u = p[i].x * across.x + p[i].z * across.z;
        uv0[i] = {u / (2 * bayWidth), 0.04f + 0.0005f * (p[i].y - kGround)};
        uv1[i] = {u / 200.0f, -p[i].y / 200.0f};
    }
    FaceUv(mesh, material, p, uv0, uv1, count, outward);
}

void Roof(MeshBuilder& mesh, const Building& b, const BuildingMaterials& m, float yt)
{
    const BuildingDesign& d = kDesigns[b.design];
    const Rect& r = b.plot;
    const float w = r.x1 - r.x0, depth = r.z1 - r.z0;
    const bool alongX = w >= depth;
    const int plain = m.plain[d.facade];
    const Surface tiles = {d.facade == 5 || d.facade == 2 ? m.slate : m.tiles, 80.0f, 300.0f};
    switch (d.roof) {
    case Roof::Gable: {
        // The ridge runs along the longer side and the rise follows the shorter one, so long
        // houses do not get taller roofs. A plot 120 deep rises 42, or 72 with the steep facade 5.
        const float rise = std::min(w, depth) * (d.facade == 5 ? 0.6f : 0.35f);
        if (alongX) {
            const float zm = (r.z0 + r.z1) / 2, yr = yt + rise;
            const Vec3 s[4] = {{r.x0, yt, r.z0}, {r.x0, yr, zm}, {r.x1, yr, zm}, {r.x1, yt, r.z0}};
            Face(mesh, tiles, s, 4, {0, 1, -1});
            const Vec3 n[4] = {{r.x0, yt, r.z1}, {r.x0, yr, zm}, {r.x1, yr, zm}, {r.x1, yt, r.z1}};
            // The corners go in the same order as on the south slope, which is the other way round
            // seen from the north; the direction given last is what tells the two fronts apart.
            Face(mesh, tiles, n, 4, {0, 1, 1});
            const Vec3 gw[3] = {{r.x0, yt, r.z0}, {r.x0, yr, zm}, {r.x0, yt, r.z1}};
            PlainFace(mesh, plain, gw, 3, {-1, 0, 0}, d.bayWidth);
            const Vec3 ge[3] = {{r.x1, yt, r.z0}, {r.x1, yr, zm}, {r.x1, yt, r.z1}};
            PlainFace(mesh, plain, ge, 3, {1, 0, 0}, d.bayWidth);
        } else {
            const float xm = (r.x0 + r.x1) / 2, yr = yt + rise;
            const Vec3 wst[4] = {{r.x0, yt, r.z0}, {xm, yr, r.z0}, {xm, yr, r.z1}, {r.x0, yt, r.z1}};
            Face(mesh, tiles, wst, 4, {-1, 1, 0});
            const Vec3 est[4] = {{r.x1, yt, r.z0}, {xm, yr, r.z0}, {xm, yr, r.z1}, {r.x1, yt, r.z1}};
            Face(mesh, tiles, est, 4, {1, 1, 0});
            const Vec3 gs[3] = {{r.x0, yt, r.z0}, {xm, yr, r.z0}, {r.x1, yt, r.z0}};
            PlainFace(mesh, plain, gs, 3, {0, 0, -1}, d.bayWidth);
            const Vec3 gn[3] = {{r.x0, yt, r.z1}, {xm, yr, r.z1}, {r.x1, yt, r.z1}};
            PlainFace(mesh, plain, gn, 3, {0, 0, 1}, d.bayWidth);
        }
        break;
    }
    case Roof::Hip:
    case Roof::Pyramid: {
        const float shortSide = std::min(w, depth);
        const float rise = d.roof == Roof::Pyramid ? std::max(w, depth) * 0.9f : shortSide * 0.4f;
        // h is half the length of the ridge. A plot of 180 by 120 gives h = 30, a ridge of 60 and
        // a rise of 48. A pyramid has h = 0, so both ridge ends fall on one point; a hip roof on a
        // square plot ends the same way.
        const float h = d.roof == Roof::Pyramid ? 0.0f : (std::max(w, depth) - shortSide) / 2;
        const float cx = (r.x0 + r.x1) / 2, cz = (r.z0 + r.z1) / 2, yr = yt + rise;
        const Vec3 ra = alongX ? Vec3{cx - h, yr, cz} : Vec3{cx, yr, cz - h};
        const Vec3 rb = alongX ? Vec3{cx + h, yr, cz} : Vec3{cx, yr, cz + h};
        const Vec3 c00 = {r.x0, yt, r.z0}, c10 = {r.x1, yt, r.z0}, c11 = {r.x1, yt, r.z1}, c01 = {r.x0, yt, r.z1};
        auto side = [&](Vec3 a, Vec3 b, Vec3 ta, Vec3 tb, Vec3 out) {
            // Where both upper points are the same, a fourth corner would add a triangle without
            // area, so the face becomes a triangle. The two short ends pass one ridge point twice
            // for this. Inside the lambda, b is a corner and hides the building b.
            if (Length(ta - tb) < 0.01f) {
                const Vec3 t[3] = {a, ta, b};
                Face(mesh, tiles, t, 3, out);
            } else {
                const Vec3 q[4] = {a, ta, tb, b};
                Face(mesh, tiles, q, 4, out);
            }
        };
        if (alongX) {
            side(c00, c10, ra, rb, {0, 1, -1});
            side(c01, c11, ra, rb, {0, 1, 1});
            side(c00, c01, ra, ra, {-1, 1, 0});
            side(c10, c11, rb, rb, {1, 1, 0});
        } else {
            side(c00, c01, ra, rb, {-1, 1, 0});
            side(c10, c11, ra, rb, {1, 1, 0});
            side(c00, c10, ra, ra, {0, 1, -1});
            side(c01, c11, rb, rb, {0, 1, 1});
        }
        break;
    }
    case Roof::Mansard: {
        const float inset = std::min(w, depth) * 0.14f, rise = d.floorHeight * 0.8f, yr = yt + rise;
        const Rect t = {r.x0 + inset, r.z0 + inset, r.x1 - inset, r.z1 - inset};
        const Vec3 s[4] = {{r.x0, yt, r.z0}, {t.x0, yr, t.z0}, {t.x1, yr, t.z0}, {r.x1, yt, r.z0}};
        Face(mesh, tiles, s, 4, {0, 0.3f, -1});
        const Vec3 n[4] = {{r.x0, yt, r.z1}, {t.x0, yr, t.z1}, {t.x1, yr, t.z1}, {r.x1, yt, r.z1}};
        Face(mesh, tiles, n, 4, {0, 0.3f, 1});
        const Vec3 wst[4] = {{r.x0, yt, r.z0}, {t.x0, yr, t.z0}, {t.x0, yr, t.z1}, {r.x0, yt, r.z1}};
        Face(mesh, tiles, wst, 4, {-1, 0.3f, 0});
        const Vec3 est[4] = {{r.x1, yt, r.z0}, {t.x1, yr, t.z0}, {t.x1, yr, t.z1}, {r.x1, yt, r.z1}};
        Face(mesh, tiles, est, 4, {1, 0.3f, 0});
        const Vec3 top[4] = {{t.x0, yr, t.z0}, {t.x0, yr, t.z1}, {t.x1, yr, t.z1}, {t.x1, yr, t.z0}};
        Face(mesh, {m.flat, 100.0f, 300.0f}, top, 4, {0, 1, 0});
        break;
    }
    case Roof::Flat: {
        // A parapet round a flat roof, a stair house and on some a water tank.
        const float py = yt + 6, in = 4;
        for (int sideIndex = 0; sideIndex < 4; ++sideIndex) {
            float ax, az, bx, bz;
            Vec3 n;
            SideOf(r, sideIndex, &ax, &az, &bx, &bz, &n);
            const Vec3 outer[4] = {{ax, yt, az}, {ax, py, az}, {bx, py, bz}, {bx, yt, bz}};
            PlainFace(mesh, plain, outer, 4, n, d.bayWidth);
        }
        const Rect t = {r.x0 + in, r.z0 + in, r.x1 - in, r.z1 - in};
        for (int sideIndex = 0; sideIndex < 4; ++sideIndex) {
            float ax, az, bx, bz;
            Vec3 n;
            SideOf(t, sideIndex, &ax, &az, &bx, &bz, &n);
            const Vec3 inner[4] = {{ax, yt, az}, {ax, py, az}, {bx, py, bz}, {bx, yt, bz}};
            PlainFace(mesh, plain, inner, 4, n * -1.0f, d.bayWidth);
        }
        const Surface rim = {plain, 60.0f, 200.0f};
        // Two strips run the full width along the south and north edges, and the other two only
        // fill the gap between them. So no corner is covered twice; faces overlapping in one plane
        // can flicker.
        const Vec3 rims[4][4] = {{{r.x0, py, r.z0}, {r.x0, py, t.z0}, {r.x1, py, t.z0}, {r.x1, py, r.z0}},
                                 {{r.x0, py, t.z1}, {r.x0, py, r.z1}, {r.x1, py, r.z1}, {r.x1, py, t.z1}},
                                 {{r.x0, py, t.z0}, {r.x0, py, t.z1}, {t.x0, py, t.z1}, {t.x0, py, t.z0}},
                                 {{t.x1, py, t.z0}, {t.x1, py, t.z1}, {r.x1, py, t.z1}, {r.x1, py, t.z0}}};
        for (const auto& q : rims) Face(mesh, rim, q, 4, {0, 1, 0});
        const Vec3 roof[4] = {{t.x0, yt, t.z0}, {t.x0, yt, t.z1}, {t.x1, yt, t.z1}, {t.x1, yt, t.z0}};
        Face(mesh, {m.flat, 100.0f, 300.0f}, roof, 4, {0, 1, 0});
        const float sx = t.x0 + 10 + (b.atlasColumn % 3) * 8, sz = t.z0 + 10;
        Box(mesh, {plain, 60.0f, 200.0f}, sx, yt, sz, sx + 28, yt + 22, sz + 24);
        if (d.facade == 4) Prism(mesh, {m.tiles, 60.0f, 200.0f}, t.x1 - 22, t.z1 - 22, 8, yt + 10, 12, yt + 34, 12, true);
        break;
    }
    }
}

// A neon blade sign standing out from the front above the ground floor, over the pavement and
// the near lane, clear of the middle of the street where cars and the camera pass.
void Sign(MeshBuilder& mesh, const Building& b, const BuildingMaterials& m)
{
    float ax, az, bx, bz;
    Vec3 n;
    SideOf(b.plot, b.frontSide, &ax, &az, &bx, &bz, &n);
    const float fh = kDesigns[b.design].floorHeight;
    // Three tenths along the front from its left end. With floors of 40 the sign hangs from 46 to
    // 66 above the street and reaches 40 out from the wall, past the 20 of pavement. b.sign is
    // used as an index, so the caller must rule out -1 first.
    const float mx = ax + (bx - ax) * 0.3f, mz = az + (bz - az) * 0.3f;
    const float y0 = kGround + fh * 1.15f, y1 = y0 + 20;
    const Vec3 out = n * 40.0f, near = n * 2.0f;
    const Vec3 p[4] = {{mx + near.x, y0, mz + near.z}, {mx + near.x, y1, mz + near.z},
                       {mx + out.x, y1, mz + out.z}, {mx + out.x, y0, mz + out.z}};
    const Uv uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    TwoSided(mesh, m.signs[b.sign], p, uv, uv);
}

// Objects gather the faces of one area of the town: few enough draws for the frame, small
// enough to be culled.
constexpr float kArea = 800.0f;
std::pair<int, int> AreaOf(float x, float z)
{
    // Rounds down instead of cutting off the fraction: x = -100 gives -1 and x = 100 gives 0. A
    // plain cast would give 0 for both and make the areas next to the axes twice as wide.
    return {static_cast<int>(std::floor(x / kArea)), static_cast<int>(std::floor(z / kArea))};
}

void AddBuilding(MeshBuilder& mesh, const Building& b, const BuildingMaterials& m)
{
    const float yt = kGround + b.Height();
    for (int side = 0; side < 4; ++side) Facade(mesh, b, m, side, kGround, yt);
    Roof(mesh, b, m, yt);
    if (b.sign >= 0) Sign(mesh, b, m);
}

// The town hall: a wide stone front on the square with a clock tower in the middle.
void AddTownHall(MeshBuilder& mesh, const Rect& r, const BuildingMaterials& m)
{
    mesh.BeginObject("townhall: 2 houses");
    // Design 2 with 5 floors of 42 makes a hall 210 high. The tower below has 11 floors of 40, so
    // 440, stands 10 in front of the hall and reaches 80 into it. Its walls run down to the
    // ground, and its atlas offset of 1 leaves out the shop row of lights.
    Building hall{r, 2, 5, 0, 3, 0, -1};
    AddBuilding(mesh, hall, m);
    const float cx = (r.x0 + r.x1) / 2;
    Building tower{{cx - 45, r.z0 - 10, cx + 45, r.z0 + 80}, 6, 11, 0, 9, 1, -1};
    const float yt = kGround + tower.Height();
    for (int side = 0; side < 4; ++side) Facade(mesh, tower, m, side, kGround, yt);
    Roof(mesh, tower, m, yt);
}

TownModel District(const Layout& layout, float z0, float z1, const std::string& name)
{
    TownModel model;
    model.mesh = name + ".EMD";
    model.animation = "none";
    const BuildingMaterials m = Materials(model.builder);
    std::vector<Building> houses;
    for (const Building& b : layout.buildings) {
        const float cz = (b.plot.z0 + b.plot.z1) / 2;
        // The range takes in z0 but not z1, so a house whose centre lies just on a boundary lands
        // in one district, not in two.
        if (cz >= z0 && cz < z1) houses.push_back(b);
    }
    auto area = [](const Building& b) { return AreaOf((b.plot.x0 + b.plot.x1) / 2, (b.plot.z0 + b.plot.z1) / 2); };
    // Brings the houses of an area together so that the loop below can open one object for each
    // run. The sort is stable to keep the layout's order inside an area; otherwise the written
    // bytes could depend on how the library sorts equal elements.
    std::stable_sort(houses.begin(), houses.end(), [&](const Building& a, const Building& b) { return area(a) < area(b); });
    for (size_t first = 0; first < houses.size();) {
        size_t last = first;
        while (last < houses.size() && area(houses[last]) == area(houses[first])) ++last;
        const auto a = area(houses[first]);
        model.builder.BeginObject(name + " " + std::to_string(a.first) + " " + std::to_string(a.second) + ": " +
                                  std::to_string(last - first) + " houses");
        for (size_t i = first; i < last; ++i) AddBuilding(model.builder, houses[i], m);
        first = last;
    }
    if (layout.townHall.z0 >= z0 && layout.townHall.z0 < z1) AddTownHall(model.builder, layout.townHall, m);
    return model;
}

// Streets, crossings, the square, courtyards and outskirts, the quay walls and parapets.
TownModel Ground(const Layout& layout)
{
    TownModel model;
    model.mesh = "ground.EMD";
    model.animation = "none";
    MeshBuilder& mesh = model.builder;
    const int street = mesh.Material(tex::kStreet, tex::kLightStreet);
    const int crossing = mesh.Material(tex::kCrossing, tex::kLightSquare);
    const int paving = mesh.Material(tex::kPaving, tex::kLightSquare);
    const int courtyard = mesh.Material(tex::kCourtyard, tex::kLightGround);
    const int grass = mesh.Material(tex::kGrass, tex::kLightGround);
    const int quay = mesh.Material(tex::kQuayStone, tex::kLightQuay);
    const int parapet = mesh.Material(tex::kQuayStone, tex::kLightWall);
    int index = 0;
    std::vector<GroundCell> cells = layout.cells;
    auto area = [](const GroundCell& c) { return AreaOf((c.rect.x0 + c.rect.x1) / 2, (c.rect.z0 + c.rect.z1) / 2); };
    std::stable_sort(cells.begin(), cells.end(), [&](const GroundCell& a, const GroundCell& b) { return area(a) < area(b); });
    // A value AreaOf does not reach in this world, so the first cell always opens an object; a
    // face without one makes MeshBuilder throw.
    std::pair<int, int> current = {1 << 30, 0};
    for (const GroundCell& cell : cells) {
        const Rect& r = cell.rect;
        if (area(cell) != current) {
            current = area(cell);
            mesh.BeginObject("ground " + std::to_string(index++));
        }
        const Vec3 p[4] = {{r.x0, kGround, r.z0}, {r.x0, kGround, r.z1}, {r.x1, kGround, r.z1}, {r.x1, kGround, r.z0}};
        Uv uv0[4], uv1[4];
        int material = courtyard;
        for (int i = 0; i < 4; ++i) {
            const float x = p[i].x, z = p[i].z;
            const float across = cell.kind == CellKind::StreetAlongX ? z : x;
            const float along = cell.kind == CellKind::StreetAlongX ? x : z;
            switch (cell.kind) {
            case CellKind::StreetAlongX:
            case CellKind::StreetAlongZ:
                material = street;
                // Must agree with PlaceLamps: u repeats each lamp spacing from world zero and v
                // goes from 0 to 1 across the street. A lamp of side 0 at -2150 has u = -10.75, a
                // quarter into a repeat, and v = 0.06.
                uv0[i] = uv1[i] = {along / kLampSpacing, (across - cell.streetCentre + kStreetHalfWidth) / (2 * kStreetHalfWidth)};
                break;
            case CellKind::Crossing:
                material = crossing;
                uv0[i] = uv1[i] = {(x - r.x0) / (r.x1 - r.x0), (z - r.z0) / (r.z1 - r.z0)};
                break;
            case CellKind::Square: {
                material = paving;
                const float step = (kSquareEast - kSquareWest) / 4;
                uv0[i] = {x / 100.0f, z / 100.0f};
                // One repeat for each lamp step, counted from the square's corner, which puts the
                // lamps that PlaceLamps sets at half steps in the middle of a repeat.
                uv1[i] = {(x - kSquareWest) / step - 0.5f + 0.5f, (z - kSquareSouth) / step};
                break;
            }
            case CellKind::Block:
                uv0[i] = {x / 150.0f, z / 150.0f};
                uv1[i] = {x / 400.0f, z / 400.0f};
                break;
            case CellKind::Outskirts:
                material = grass;
                uv0[i] = {x / 200.0f, z / 200.0f};
                uv1[i] = {x / 600.0f, z / 600.0f};
                break;
            }
        }
        FaceUv(mesh, material, p, uv0, uv1, 4, {0, 1, 0});
    }
    // Quay walls from the street down to the water, and a low parapet along both edges.
    for (int bank = 0; bank < 2; ++bank) {
        const float z = bank == 0 ? kRiverNorth : kRiverSouth;
        const Vec3 out = {0, 0, bank == 0 ? -1.0f : 1.0f};
        for (float x = kWorldWest; x < kWorldEast; x += 1500.0f) {
            mesh.BeginObject("quay " + std::to_string(index++));
            const float x1 = std::min(x + 1500.0f, kWorldEast);
            const Vec3 p[4] = {{x, kGround, z}, {x, kMirrorLevel, z}, {x1, kMirrorLevel, z}, {x1, kGround, z}};
            const float depth = kGround - kMirrorLevel;
            const Uv uv0[4] = {{x / 100, 0}, {x / 100, depth / 100}, {x1 / 100, depth / 100}, {x1 / 100, 0}};
            const Uv uv1[4] = {{x / 100, 0}, {x / 100, 1}, {x1 / 100, 1}, {x1 / 100, 0}};
            FaceUv(mesh, quay, p, uv0, uv1, 4, out);
            const float bridgeWest = kBridgeStreetX - kStreetHalfWidth, bridgeEast = kBridgeStreetX + kStreetHalfWidth;
            const float zIn = bank == 0 ? z : z - 6, zOut = bank == 0 ? z + 6 : z;
            const Surface stone = {parapet, 60.0f, 200.0f};
            // The parapet leaves the bridge's width open. Only the piece from x = -3000 to -1500
            // meets the bridge, and is split into -3000 to -2460 and -2340 to -1500.
            if (x1 <= bridgeWest || x >= bridgeEast) Box(mesh, stone, x, kGround, zIn, x1, kGround + 10, zOut);
            else {
                if (x < bridgeWest) Box(mesh, stone, x, kGround, zIn, bridgeWest, kGround + 10, zOut);
                if (x1 > bridgeEast) Box(mesh, stone, bridgeEast, kGround, zIn, x1, kGround + 10, zOut);
            }
        }
    }
    return model;
}

// A stone bridge over the river: deck, parapets, arched spandrels and vault.
TownModel Bridge()
{
    TownModel model;
    model.mesh = "bridge.EMD";
    model.animation = "none";
    MeshBuilder& mesh = model.builder;
    const int street = mesh.Material(tex::kStreet, tex::kLightStreet);
    const int stone = mesh.Material(tex::kQuayStone, tex::kLightQuay);
    const int stoneDim = mesh.Material(tex::kQuayStone, tex::kLightWall);
    const float x0 = kBridgeStreetX - kStreetHalfWidth, x1 = kBridgeStreetX + kStreetHalfWidth;
    mesh.BeginObject("bridge deck");
    const Vec3 deck[4] = {{x0, kBridgeDeck, kRiverSouth}, {x0, kBridgeDeck, kRiverNorth}, {x1, kBridgeDeck, kRiverNorth}, {x1, kBridgeDeck, kRiverSouth}};
    Uv uv[4];
    // The same mapping as for a street along z in Ground(), so the road picture runs on over the
    // bridge without a seam.
    for (int i = 0; i < 4; ++i) uv[i] = {deck[i].z / kLampSpacing, (deck[i].x - x0) / (x1 - x0)};
    FaceUv(mesh, street, deck, uv, uv, 4, {0, 1, 0});
    Box(mesh, {stoneDim, 60.0f, 200.0f}, x0, kBridgeDeck, kRiverSouth - 20, x0 + 8, kBridgeDeck + 14, kRiverNorth + 20);
    Box(mesh, {stoneDim, 60.0f, 200.0f}, x1 - 8, kBridgeDeck, kRiverSouth - 20, x1, kBridgeDeck + 14, kRiverNorth + 20);
    mesh.BeginObject("bridge arch");
    constexpr int kSteps = 16;
    const float zc = (kRiverSouth + kRiverNorth) / 2, half = (kRiverNorth - kRiverSouth) / 2;
    // The underside is half an ellipse: -1155 at both banks and -1100 in the middle; 60 units from
    // the middle, t = 0.5 gives about -1107.4. The clamp keeps a rounding error at the banks from
    // putting a negative number under the root.
    auto arch = [&](float z) {
        const float t = std::clamp((z - zc) / half, -1.0f, 1.0f);
        return kMirrorLevel + (kBridgeArchTop - kMirrorLevel) * std::sqrt(1 - t * t);
    };
    const Surface side = {stone, 80.0f, 80.0f};
    for (int i = 0; i < kSteps; ++i) {
        const float za = kRiverSouth + (kRiverNorth - kRiverSouth) * i / kSteps;
        const float zb = kRiverSouth + (kRiverNorth - kRiverSouth) * (i + 1) / kSteps;
        const float ya = arch(za), yb = arch(zb);
        for (int s = 0; s < 2; ++s) {
            const float x = s == 0 ? x0 : x1;
            const Vec3 p[4] = {{x, ya, za}, {x, kBridgeDeck + 14, za}, {x, kBridgeDeck + 14, zb}, {x, yb, zb}};
            Uv uv0[4], uv1[4];
            for (int k = 0; k < 4; ++k) {
                uv0[k] = {p[k].z / 80.0f, -p[k].y / 80.0f};
                // v runs from 0 at street level to 1 at the mirror level, and the min keeps the
                // part above the deck at 0 too. The top of the arch gets 20 / 75, about 0.27.
                uv1[k] = {0.5f, (kGround - std::min(p[k].y, kGround)) / (kGround - kMirrorLevel)};
            }
            FaceUv(mesh, stone, p, uv0, uv1, 4, {s == 0 ? -1.0f : 1.0f, 0, 0});
        }
        const Vec3 vault[4] = {{x0, ya, za}, {x0, yb, zb}, {x1, yb, zb}, {x1, ya, za}};
        Face(mesh, side, vault, 4, {0, -1, 0});
    }
    return model;
}

// The fountain on the square: a basin, a column with two bowls; the spray rises from just
// above the top bowl.
TownModel Fountain()
{
    TownModel model;
    model.mesh = "fountain.EMD";
    model.animation = "none";
    MeshBuilder& mesh = model.builder;
    // The light map repeats every 120 units of height: one repeat from the square to the top bowl.
    const Surface stone = {mesh.Material(tex::kFountainStone, tex::kLightFountain), 40.0f, 120.0f};
    const Surface water = {mesh.Material(tex::kRiverBed, tex::kLightFull), 40.0f, 40.0f};
    const float cx = kSprayEmitter.x, cz = kSprayEmitter.z;
    mesh.BeginObject("fountain basin");
    // Each Prism call joins a ring at one height and radius to a ring at another. Equal radii give
    // a wall, equal heights a flat ring such as the rim, and a radius running down to almost
    // nothing a disc for the water.
    Prism(mesh, stone, cx, cz, 16, kGround, 72, kGround + 12, 72, false);
    Prism(mesh, stone, cx, cz, 16, kGround + 12, 72, kGround + 12, 64, false);
    Prism(mesh, stone, cx, cz, 16, kGround + 12, 64, kGround + 4, 64, false, true);
    Prism(mesh, water, cx, cz, 16, kGround + 4, 64, kGround + 4, 0.001f, false);
    mesh.BeginObject("fountain column");
    // Apart from the foot of the column, the heights from here on are fixed world values and do
    // not follow kGround. The top rim at -962 lies 2.8 below the spray's emitter at -959.2, so
    // moving one means moving the other.
    Prism(mesh, stone, cx, cz, 8, kGround + 4, 10, -1036.0f, 8, false);
    Prism(mesh, stone, cx, cz, 12, -1040.0f, 8, -1026.0f, 38, false);
    Prism(mesh, stone, cx, cz, 12, -1026.0f, 38, -1026.0f, 34, false);
    Prism(mesh, water, cx, cz, 12, -1028.0f, 34, -1028.0f, 0.001f, false);
    Prism(mesh, stone, cx, cz, 8, -1028.0f, 6, -970.0f, 5, false);
    Prism(mesh, stone, cx, cz, 12, -972.0f, 5, -962.0f, 16, false);
    Prism(mesh, stone, cx, cz, 12, -962.0f, 16, -962.0f, 13, false);
    Prism(mesh, water, cx, cz, 12, -963.0f, 13, -963.0f, 0.001f, false);
    return model;
}

// Street lamps: post, lantern and a soft glow (alpha pass); grouped by area for culling.
TownModel Lamps(const Layout& layout)
{
    TownModel model;
    model.mesh = "lamps.EMD";
    model.animation = "none";
    model.alphaRef = 8;
    MeshBuilder& mesh = model.builder;
    const Surface metal = {mesh.Material(tex::kMetal, tex::kLightFull), 40.0f, 40.0f};
    const Surface glass = {mesh.Material(tex::kLampGlass, tex::kLightFull), 40.0f, 40.0f};
    const int glow = mesh.Material(tex::kGlow, tex::kLightFull);
    std::vector<Lamp> lamps = layout.lamps;
    auto areaOf = [](const Lamp& l) { return AreaOf(l.x, l.z); };
    std::stable_sort(lamps.begin(), lamps.end(), [&](const Lamp& a, const Lamp& b) { return areaOf(a) < areaOf(b); });
    std::pair<int, int> area = {1 << 30, 0};
    for (const Lamp& l : lamps) {
        if (areaOf(l) != area) {
            area = areaOf(l);
            mesh.BeginObject("lamps " + std::to_string(area.first) + " " + std::to_string(area.second));
        }
        const float top = kGround + 52;
        Box(mesh, metal, l.x - 1.5f, kGround, l.z - 1.5f, l.x + 1.5f, top, l.z + 1.5f);
        Prism(mesh, glass, l.x, l.z, 4, top, 3, top + 9, 5, false);
        Prism(mesh, metal, l.x, l.z, 4, top + 9, 6, top + 13, 0, false);
        // The glow picture is clear (below the alpha reference) beyond 0.7 of its half width:
        // the quads keep only the middle, so no blended pixel is spent on nothing.
        constexpr float kGlowRadius = 16, kGlowKept = 0.7f;
        // The quads reach 11.2 from the centre instead of 16, and their coordinates run from 0.15
        // to 0.85 instead of 0 to 1, so the picture keeps its scale. Cutting only one of the two
        // would stretch it.
        const float y = top + 5, r = kGlowRadius * kGlowKept;
        const float lo = 0.5f - kGlowKept / 2, hi = 0.5f + kGlowKept / 2;
        const Uv uv[4] = {{lo, hi}, {lo, lo}, {hi, lo}, {hi, hi}};
        const Uv full[4] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
        const Vec3 a[4] = {{l.x - r, y - r, l.z}, {l.x - r, y + r, l.z}, {l.x + r, y + r, l.z}, {l.x + r, y - r, l.z}};
        TwoSided(mesh, glow, a, uv, full);
        const Vec3 b[4] = {{l.x, y - r, l.z - r}, {l.x, y + r, l.z - r}, {l.x, y + r, l.z + r}, {l.x, y - r, l.z + r}};
        TwoSided(mesh, glow, b, uv, full);
    }
    return model;
}

// A rotation about an axis as a quaternion (x, y, z, w).
void AxisRotation(Vec3 axis, float angle, float out[4])
{
    // axis must have length 1, otherwise the result is no unit quaternion. Half a turn about z
    // gives (0, 0, 1, 0), up to rounding.
    const float s = std::sin(angle / 2);
    out[0] = axis.x * s;
    out[1] = axis.y * s;
    out[2] = axis.z * s;
    out[3] = std::cos(angle / 2);
}

// One bone turning about an axis through its rest position, once per `period` ms.
std::vector<uint8_t> TurningAnimation(Vec3 pivot, Vec3 axis, uint32_t period)
{
    constexpr uint32_t kKeyStep = 100;
    BoneAnimation bone;
    // period has to be a multiple of the 100 ms step, so that the last key falls on the full turn.
    // 12000 ms gives 121 keys, 3 degrees apart, the count WriteEsa asks for. The last key has w =
    // -1 where the first has 1, but both stand for the same rotation, so the turn closes without a
    // jump.
    for (uint32_t t = 0; t <= period; t += kKeyStep) {
        // The position is the pivot itself in each key, because skinned vertices are stored as
        // offsets from it.
        BoneKey key{{pivot.x, pivot.y, pivot.z}, {}};
        AxisRotation(axis, 2 * kPi * t / period, key.rotation);
        bone.keys.push_back(key);
    }
    return WriteEsa(period, kKeyStep, {bone});
}

// The windmill by the river: a tapered tower, a cap and four lattice sails that turn.
TownModel Windmill()
{
    TownModel model;
    model.mesh = "windmill.EMD";
    model.animation = "windmill.esa";
    model.alphaRef = 60;
    MeshBuilder& mesh = model.builder;
    const Surface wall = {mesh.Material(tex::kFacades[1], tex::kLightWall), 60.0f, 200.0f};
    const Surface wood = {mesh.Material(tex::kWood, tex::kLightRoof), 40.0f, 200.0f};
    const int sail = mesh.Material(tex::kSail, tex::kLightFront);
    const Vec3 c = kWindmill;
    // The sails turn in a plane 44 in front of the tower's axis, beyond its widest radius of 42,
    // and the hub is 168 up, so blades reaching 130 out clear the ground. Longer blades or a wider
    // foot need these numbers changed as well.
    const Vec3 hub = {c.x, c.y + 168, c.z + 44};
    const int rotor = mesh.Bone("rotor", hub);
    mesh.BeginObject("windmill tower");
    Prism(mesh, wall, c.x, c.z, 8, c.y, 42, c.y + 160, 28, false);
    Prism(mesh, wood, c.x, c.z, 8, c.y + 160, 32, c.y + 196, 0, false);
    Box(mesh, wood, c.x - 5, hub.y - 5, c.z + 20, c.x + 5, hub.y + 5, hub.z - 2);
    mesh.BeginObject("windmill sails");
    // From here each face belongs to the rotor and turns with it. The tower, cap and box above are
    // added before this and stand still.
    mesh.SetSkin(rotor);
    Box(mesh, wood, hub.x - 8, hub.y - 8, hub.z - 4, hub.x + 8, hub.y + 8, hub.z + 6);
    for (int blade = 0; blade < 4; ++blade) {
        const float a = blade * kPi / 2;
        const Vec3 along = {std::cos(a), std::sin(a), 0}, across = {-std::sin(a), std::cos(a), 0};
        const Vec3 base = hub + along * 14.0f, tip = hub + along * 130.0f;
        // Each blade is a flat sheet from 14 to 130 units out, 24 wide to one side of its arm
        // only. across is along turned by a quarter, so the four blades lie the same way round.
        const Vec3 p[4] = {base, base + across * 24.0f, tip + across * 24.0f, tip};
        const Uv uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        const Uv lit[4] = {{0.1f, 0.9f}, {0.15f, 0.9f}, {0.15f, 0.5f}, {0.1f, 0.5f}};
        TwoSided(mesh, sail, p, uv, lit);
    }
    mesh.SetSkin(-1);
    model.animationBytes = TurningAnimation(hub, {0, 0, 1}, 12000);
    return model;
}

// An advertising column on the square whose drum turns, its picture cycling.
TownModel SignDrum()
{
    TownModel model;
    model.mesh = "signdrum.EMD";
    model.animation = "signdrum.esa";
    MeshBuilder& mesh = model.builder;
    const Surface metal = {mesh.Material(tex::kMetal, tex::kLightFull), 40.0f, 40.0f};
    const int drum = mesh.Material(tex::kSignDrum, tex::kLightFull);
    const Vec3 c = kSignDrum;
    const Vec3 pivot = {c.x, c.y + 70, c.z};
    const int bone = mesh.Bone("drum", pivot);
    mesh.BeginObject("column");
    Prism(mesh, metal, c.x, c.z, 8, c.y, 10, c.y + 52, 8, false);
    mesh.BeginObject("drum");
    mesh.SetSkin(bone);
    constexpr int kSides = 12;
    for (int i = 0; i < kSides; ++i) {
        // Twelve flat sides of 30 degrees each, 20 from the axis. u grows by 1/6 a side and
        // reaches 2 after a full round, so the picture appears twice.
        const float a = 2 * kPi * i / kSides, b = 2 * kPi * (i + 1) / kSides, r = 20;
        const Vec3 p[4] = {{c.x + r * std::cos(a), c.y + 52, c.z + r * std::sin(a)}, {c.x + r * std::cos(a), c.y + 88, c.z + r * std::sin(a)},
                           {c.x + r * std::cos(b), c.y + 88, c.z + r * std::sin(b)}, {c.x + r * std::cos(b), c.y + 52, c.z + r * std::sin(b)}};
        const float u0 = static_cast<float>(i) / (kSides / 2), u1 = static_cast<float>(i + 1) / (kSides / 2);
        const Uv uv[4] = {{u0, 1}, {u0, 0}, {u1, 0}, {u1, 1}};
        FaceUv(mesh, drum, p, uv, uv, 4, {std::cos((a + b) / 2), 0, std::sin((a + b) / 2)});
    }
    Prism(mesh, metal, c.x, c.z, 12, c.y + 88, 22, c.y + 96, 0, false);
    mesh.SetSkin(-1);
    model.animationBytes = TurningAnimation(pivot, {0, 1, 0}, 16000);
    return model;
}

// The river boat: hull, deck and a lit cabin, bow along +x, keel at y = 0.
TownModel Boat()
{
    TownModel model;
    model.mesh = "boat.EMD";
    model.animation = "none";
    model.worldPlaced = false;
    MeshBuilder& mesh = model.builder;
    const int hull = mesh.Material(tex::kHull, tex::kLightFull);
    const Surface deck = {mesh.Material(tex::kWood, tex::kLightFull), 40.0f, 40.0f};
    mesh.BeginObject("boat");
    // Hull outline at deck height, from the stern round the bow.
    const float deckY = 12;
    const std::vector<std::pair<float, float>> outline = {{-45, -13}, {25, -14}, {40, -8}, {48, 0}, {40, 8}, {25, 14}, {-45, 13}};
    for (size_t i = 0; i < outline.size(); ++i) {
        // The remainder brings the last point back to the first, which closes the stern with the
        // edge from (-45, 13) to (-45, -13).
        const auto a = outline[i], b = outline[(i + 1) % outline.size()];
        const Vec3 p[4] = {{a.first * 0.9f, 0, a.second * 0.7f}, {a.first, deckY, a.second}, {b.first, deckY, b.second}, {b.first * 0.9f, 0, b.second * 0.7f}};
        const float u0 = static_cast<float>(i) / 4, u1 = static_cast<float>(i + 1) / 4;
        const Uv uv[4] = {{u0, 1}, {u0, 0.38f}, {u1, 0.38f}, {u1, 1}};
        // The direction from the origin to the middle of the edge serves as the outward one; that
        // holds because the outline is convex and goes round the origin. The deck's fan of
        // triangles below needs the convex shape too.
        const Vec3 mid = {(a.first + b.first) / 2, 0, (a.second + b.second) / 2};
        FaceUv(mesh, hull, p, uv, uv, 4, Normalised(mid));
    }
    for (size_t i = 1; i + 1 < outline.size(); ++i) {
        const Vec3 t[3] = {{outline[0].first, deckY, outline[0].second}, {outline[i].first, deckY, outline[i].second},
                           {outline[i + 1].first, deckY, outline[i + 1].second}};
        Face(mesh, deck, t, 3, {0, 1, 0});
    }
    // The cabin: walls from the cabin band of the hull picture, a flat roof.
    const float x0 = -30, x1 = 12, z0 = -9, z1 = 9, y0 = deckY, y1 = deckY + 14;
    for (int side = 0; side < 4; ++side) {
        float ax, az, bx, bz;
        Vec3 n;
        SideOf({x0, z0, x1, z1}, side, &ax, &az, &bx, &bz, &n);
        const Vec3 p[4] = {{ax, y0, az}, {ax, y1, az}, {bx, y1, bz}, {bx, y0, bz}};
        const Uv uv[4] = {{0, 0.3f}, {0, 0.0f}, {1, 0.0f}, {1, 0.3f}};
        FaceUv(mesh, hull, p, uv, uv, 4, n);
    }
    const Vec3 roof[4] = {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}};
    Face(mesh, deck, roof, 4, {0, 1, 0});
    return model;
}

// The water: a grid over the river (small cells, since the reflection is addressed per
// vertex), running on under the quays, and points at its depth that make its box the one the
// scene fits and centres.
TownModel Water()
{
    TownModel model;
    model.mesh = "water.EMD";
    model.animation = "none";
    MeshBuilder& mesh = model.builder;
    const int material = mesh.Material(tex::kRiverBed, "");
    constexpr float kCell = 50.0f, kChunk = 1500.0f, kMargin = 30.0f;
    // From z = -2330 to -2030 there are six cells of 50. The half unit taken off the end in the
    // loop keeps rounding from adding a sliver as a seventh, and the min cuts a last cell that
    // would stick out.
    const float z0 = kRiverSouth - kMargin, z1 = kRiverNorth + kMargin;
    for (float cx = kWorldWest; cx < kWorldEast; cx += kChunk) {
        mesh.BeginObject("water " + std::to_string(static_cast<int>(cx)));
        for (float x = cx; x < cx + kChunk && x < kWorldEast; x += kCell)
            for (float z = z0; z < z1 - 0.5f; z += kCell) {
                const float xb = x + kCell, zb = std::min(z + kCell, z1);
                const Vec3 p[4] = {{x, kWaterSurface, z}, {x, kWaterSurface, zb}, {xb, kWaterSurface, zb}, {xb, kWaterSurface, z}};
                Uv uv[4];
                for (int i = 0; i < 4; ++i) uv[i] = {p[i].x / 150.0f, p[i].z / 150.0f};
                FaceUv(mesh, material, p, uv, uv, 4, {0, 1, 0});
            }
    }
    const float bottom = kWaterSurface - kWaterFitHeight;
    // The two corners must make a box centred on kWaterCentreX and kWaterCentreZ that still holds
    // the grid, so the further side is mirrored over the centre. In x, 2 x -2494.48 - 6000 =
    // -10988.96 lies beyond -9000 and becomes xMin, and xMax comes out at 6000. In z the grid's
    // own edge at -2030 wins and zMin is -5220.7.
    const float xMin = std::min(kWorldWest, 2 * kWaterCentreX - kWorldEast), xMax = 2 * kWaterCentreX - xMin;
    const float zMax = std::max(z1, 2 * kWaterCentreZ - z0), zMin = 2 * kWaterCentreZ - zMax;
    mesh.BoundsOnly("water depth", {{xMin, bottom, zMin}, {xMax, bottom, zMax}});
    return model;
}

} // namespace

// Points added by BoundsOnly count as well, which is how the water gets its full box. A mesh
// without vertices leaves *min and *max as they were.
void MeshBox(const MeshBuilder& mesh, Vec3* min, Vec3* max)
{
    bool first = true;
    for (const emd::Object& o : mesh.Mesh().objects)
        for (const emd::Vertex& v : o.vertices) {
            const Vec3 p = {v.position[0], v.position[1], v.position[2]};
            if (first) *min = *max = p;
            first = false;
            *min = {std::min(min->x, p.x), std::min(min->y, p.y), std::min(min->z, p.z)};
            *max = {std::max(max->x, p.x), std::max(max->y, p.y), std::max(max->z, p.z)};
        }
}

std::vector<TownModel> MakeTownModels(const Layout& layout)
{
    std::vector<TownModel> models;
    // One district per row of blocks between the streets along x.
    const float rows[] = {kWorldSouth, kCoreSouth, -3000.0f, kRiverSouth, kRiverNorth, -1250.0f, -600.0f, kCoreNorth, kWorldNorth};
    // An empty name marks a strip without a model, here the river from -2300 to -2060. names has
    // one entry less than rows, since entry i covers rows[i] to rows[i + 1]. No border cuts
    // through a block, so no plot straddles one: midtown reaches from -1250 to -600, its blocks
    // from -1190 to -660.
    const char* names[] = {"southsuburb", "southend", "southbank", "", "northbank", "midtown", "northend", "northsuburb"};
    for (int i = 0; i < 8; ++i)
        if (names[i][0]) models.push_back(District(layout, rows[i], rows[i + 1], names[i]));
    models.push_back(Bridge());
    models.push_back(Fountain());
    models.push_back(Windmill());
    models.push_back(SignDrum());
    models.push_back(Boat());
    // After the houses: the streets they hide then fail the depth test before any texturing.
    models.push_back(Ground(layout));
    models.push_back(Lamps(layout)); // last: its glow is blended over what is already drawn
    models.push_back(Water());
    return models;
}
