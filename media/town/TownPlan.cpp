/*
 * Draws the town from above onto one square canvas and writes it out as a JPEG. Layers go down in
 * painter's order, so the sequence of calls decides what stays visible: ground, then buildings and
 * lamps, then roads, camera tracks and instance markers. Shapes arrive in world x and z, height is
 * ignored, and a shared origin and scale turn them into pixels. Anything beyond the canvas is
 * clipped.
 */
#include "TownPlan.h"

#include <algorithm>
#include <cmath>

#include "media/clock/Raster.h"
#include "render/RenderMath.h"

using namespace town;

namespace {

constexpr int kSize = 1024;
// The core and its suburbs; world units a pixel.
constexpr float kWest = kCoreWest - kSuburbReach - 100, kNorth = kCoreNorth + kSuburbReach + 100;
// Taken from the east-west extent alone, with the 100 unit margin on both sides, and used for z
// too so that shapes keep their proportions.
constexpr float kScale = (kCoreEast - kCoreWest + 2 * kSuburbReach + 200) / kSize;

class Plan {
public:
    Plan() : canvas(kSize, kSize) { canvas.Fill({0.08f, 0.1f, 0.08f}, 1.0f); }
    float Px(float x) const { return (x - kWest) / kScale; }
    // Rows grow downwards while z grows northwards, hence the subtraction from the north edge.
    float Py(float z) const { return (kNorth - z) / kScale; }
    void Fill(const Rect& r, Colour c)
    {
        // The low edge rounds down and the high edge up, so pixels 10.3 to 12.1 fill columns 10,
        // 11 and 12. Even a sliver shows, and where neighbours share a pixel the later one wins.
        const int x0 = std::max(0, static_cast<int>(Px(r.x0))), x1 = std::min(kSize, static_cast<int>(std::ceil(Px(r.x1))));
        const int y0 = std::max(0, static_cast<int>(Py(r.z1))), y1 = std::min(kSize, static_cast<int>(std::ceil(Py(r.z0))));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) canvas.Blend(x, y, c, 1.0f);
    }
    // An anti-aliased line in world coordinates, only over its own bounding box.
    void Line(Vec3 a, Vec3 b, float halfWidth, Colour c)
    {
        const Stroke s = {Px(a.x), Py(a.z), Px(b.x), Py(b.z)};
        // The end points are in world units but halfWidth is in pixels. The margin of 2 leaves
        // room for the soft edge: at halfWidth 2, coverage is full up to 1.5 pixels from the
        // stroke and reaches zero at 2.5.
        const int x0 = std::max(0, static_cast<int>(std::min(s.x0, s.x1) - halfWidth - 2));
        const int x1 = std::min(kSize - 1, static_cast<int>(std::max(s.x0, s.x1) + halfWidth + 2));
        const int y0 = std::max(0, static_cast<int>(std::min(s.y0, s.y1) - halfWidth - 2));
        const int y1 = std::min(kSize - 1, static_cast<int>(std::max(s.y0, s.y1) + halfWidth + 2));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                canvas.Blend(x, y, c, std::clamp(halfWidth + 0.5f - DistanceToStroke(s, x + 0.5f, y + 0.5f), 0.0f, 1.0f));
    }
    void Dot(Vec3 p, float radius, Colour c) { Line(p, p, radius, c); }
    // A Bezier path of 3n + 1 points, sampled the way the scene samples it.
    void Path(const std::vector<Vec3>& points, float halfWidth, Colour c)
    {
        // Neighbouring segments share an end point, so 7 points give segments at 0 and 3. Fewer
        // than 4 points draw nothing.
        for (size_t s = 0; s + 3 < points.size(); s += 3) {
            D3DXVECTOR3 p[4];
            for (int i = 0; i < 4; ++i) p[i] = D3DXVECTOR3(points[s + i].x, points[s + i].y, points[s + i].z);
            Vec3 previous = points[s];
            for (int k = 1; k <= 24; ++k) {
                // The parameter runs down from 1 to 0, because BezierPoint yields the first point
                // at 1.
                const D3DXVECTOR3 q = BezierPoint(1.0f - k / 24.0f, p);
                const Vec3 current = {q.x, q.y, q.z};
                Line(previous, current, halfWidth, c);
                previous = current;
            }
        }
    }
    Canvas canvas;
};

} // namespace

bool DrawTownPlan(const Layout& layout, const TownScene& scene, const std::string& path)
{
    Plan plan;
    plan.Fill({kWorldWest, kRiverSouth, kWorldEast, kRiverNorth}, {0.1f, 0.25f, 0.5f});
    for (const GroundCell& cell : layout.cells) {
        Colour c = {0.2f, 0.2f, 0.18f};
        switch (cell.kind) {
        case CellKind::StreetAlongX:
        case CellKind::StreetAlongZ: c = {0.3f, 0.3f, 0.32f}; break;
        case CellKind::Crossing: c = {0.36f, 0.36f, 0.38f}; break;
        case CellKind::Square: c = {0.55f, 0.5f, 0.42f}; break;
        case CellKind::Block: c = {0.22f, 0.24f, 0.2f}; break;
        case CellKind::Outskirts: c = {0.12f, 0.2f, 0.1f}; break;
        }
        plan.Fill(cell.rect, c);
    }
    // Must follow the river and the cells, or they would cover the bridge.
    plan.Fill({kBridgeStreetX - kStreetHalfWidth, kRiverSouth, kBridgeStreetX + kStreetHalfWidth, kRiverNorth}, {0.6f, 0.55f, 0.5f});
    for (const Building& b : layout.buildings) {
        const float shade = 0.45f + 0.05f * b.design;
        plan.Fill(b.plot, {shade, 0.3f + 0.04f * b.design, 0.5f - 0.04f * b.design});
    }
    plan.Fill(layout.townHall, {0.75f, 0.7f, 0.6f});
    for (const Lamp& l : layout.lamps) plan.Dot({l.x, 0, l.z}, 1.5f, {1.0f, 0.85f, 0.4f});
    // Dot takes pixels, so a radius in world units is divided by the scale; the lamps keep a fixed
    // pixel size instead.
    plan.Dot(kSprayEmitter, 70 / kScale, {0.7f, 0.85f, 1.0f});
    plan.Dot(kWindmill, 42 / kScale, {0.9f, 0.9f, 0.9f});
    for (const TownRoad& road : scene.roads) plan.Path(road.points, 2.0f, {1.0f, 0.45f, 0.1f});
    for (const TownTrack& track : scene.tracks) {
        std::vector<Vec3> points;
        for (const TownKey& key : track.keys) points.push_back(key.position);
        const Colour c = track.objectOnly ? Colour{1.0f, 0.3f, 1.0f} : Colour{0.3f, 1.0f, 1.0f};
        plan.Path(points, 1.2f, c);
        // Only every third key lies on the curve; those between are its control points and get no
        // sight line.
        for (size_t k = 0; k < track.keys.size(); k += 3)
            if (track.keys[k].hasTarget) plan.Line(track.keys[k].position, track.keys[k].target, 0.5f, {1.0f, 0.2f, 0.2f});
    }
    for (const TownInstance& instance : scene.instances) {
        const Vec3 p = instance.position;
        plan.Line(p + Vec3{-25, 0, 0}, p + Vec3{25, 0, 0}, 1.0f, {1, 1, 1});
        plan.Line(p + Vec3{0, 0, -25}, p + Vec3{0, 0, 25}, 1.0f, {1, 1, 1});
    }
    return WriteJpeg(plan.canvas, path, 90);
}
