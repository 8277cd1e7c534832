/*
 * Lays out the town's tracks, roads and model placement as plain data and turns them into the
 * bytes of three scene files. MakeTownScene runs first: it builds the fixed tracks and roads, then
 * makes instances from the model list. The Serialize functions read the resulting TownScene, copy
 * it into the scene's own classes and call their serializers. Instances refer to tracks and models
 * by index, so the tracks must keep their order and SerializeMap must get the same model list as
 * MakeTownScene. Curves are chains of cubic Bezier segments in which neighbours share an end
 * point.
 */
#include "TownScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "render/RenderMath.h"
#include "scene/map/SceneMap.h"
#include "scene/roads/RoadManager.h"
#include "scene/tracks/CamTracks.h"

using namespace town;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kUnitsPerSecond = 10.0f; // scene time units (100 ms) in a second

D3DXVECTOR3 ToD3d(Vec3 v) { return D3DXVECTOR3(v.x, v.y, v.z); }

// Keys through the given points with smooth (Catmull-Rom) control keys between; the
// camera's speed is set so the whole track takes `seconds`. targets[i] (when hasTarget) is
// the look-at point of the segment starting at point i.
TownTrack Smooth(const std::string& name, const std::vector<Vec3>& points, float seconds,
                 const std::vector<Vec3>& targets = {}, bool objectOnly = false)
{
    TownTrack track{name, {}, objectOnly};
    const int n = static_cast<int>(points.size());
    // n points give 3(n - 1) + 1 keys, so the six points of the main street make 16. The last
    // point adds its end key and no control keys.
    for (int i = 0; i < n; ++i) {
        // A point beyond the end of targets gets hasTarget false, as the fifth point of the
        // rooftops track does with its four targets.
        TownKey end{points[i], i < static_cast<int>(targets.size()), {}, 0.0f};
        if (end.hasTarget) end.target = targets[i];
        track.keys.push_back(end);
        if (i + 1 == n) break;
        // At either end of the path the missing neighbour is replaced by the end point itself,
        // which keeps the indices in range. In the first segment the first control key then lies a
        // sixth of the way to points[1].
        const Vec3 before = points[i > 0 ? i - 1 : i], after = points[i + 2 < n ? i + 2 : i + 1];
        // The Catmull-Rom tangent at a point is half the vector between its neighbours, and a
        // Bezier handle is a third of the tangent, hence 1/6. The segments on both sides of an
        // inner point use the same vector, so the path has no kink there.
        track.keys.push_back({points[i] + (points[i + 1] - before) * (1.0f / 6), false, {}, 0.0f});
        track.keys.push_back({points[i + 1] - (after - points[i]) * (1.0f / 6), false, {}, 0.0f});
    }
    float length = 0;
    for (int s = 0; s + 1 < n; ++s) length += SegmentLength(track.keys, s);
    // World units per 100 ms: a path 1600 long over 40 seconds gives 1600 / 400 = 4. seconds must
    // not be zero.
    const float speed = length / (seconds * kUnitsPerSecond);
    // Every third key is an end key; the control keys between keep speed 0.
    for (size_t k = 0; k < track.keys.size(); k += 3) track.keys[k].speed = speed;
    return track;
}

// A creep shot: one short straight segment at a crawl, looking at a fixed point.
TownTrack Creep(const std::string& name, Vec3 from, Vec3 to, Vec3 target, float speed)
{
    // Control keys at one and two thirds make the Bezier run evenly along the line. Speed is given
    // directly here, so the duration follows from the distance: the quay shot moves about 6.2
    // units at 0.02, which takes some 308 time units or 31 seconds.
    TownTrack track{name, {}, false};
    track.keys.push_back({from, true, target, speed});
    track.keys.push_back({from + (to - from) * (1.0f / 3), false, {}, 0.0f});
    track.keys.push_back({from + (to - from) * (2.0f / 3), false, {}, 0.0f});
    track.keys.push_back({to, true, target, speed});
    return track;
}

// The order here fixes the track numbers stored in the instances and used in the track file.
// MakeTownScene looks up "boat" and "ferry" by name, so a track with each of these names must stay
// in the list.
std::vector<TownTrack> Tracks()
{
    std::vector<TownTrack> tracks;
    const float eye = kGround + 38;
    const Vec3 fountain = {kSprayEmitter.x, kGround + 70, kSprayEmitter.z};
    tracks.push_back(Smooth("main street", {{-2950, eye, -1250}, {-2500, eye + 5, -1235}, {-2000, eye + 15, -1265},
                                            {-1500, eye + 10, -1245}, {-1050, eye, -1250}, {-780, eye + 80, -1262}}, 32));
    tracks.push_back(Smooth("river", {{-3500, -1115, -2170}, {-3050, -1118, -2200}, {-2650, -1122, -2180},
                                      {-2400, -1124, -2180}, {-2100, -1118, -2170}, {-1700, -1110, -2200}, {-1300, -1100, -2180}}, 34));
    tracks.push_back(Smooth("rooftops", {{-3500, -500, -500}, {-2900, -490, -900}, {-2300, -510, -1400},
                                         {-1800, -530, -1900}, {-1300, -560, -2500}},
                            36, {{-2600, kGround, -1400}, {-2000, kGround, -1900}, {-1500, kGround, -2400}, {-700, kGround, -3400}}));
    std::vector<Vec3> orbit, orbitTargets;
    // Nine points for eight steps of 45 degrees: the last falls on the first again and closes the
    // circle of radius 150. The height swings twice per turn between 30 and 60 above kGround.
    for (int i = 0; i <= 8; ++i) {
        const float a = 2 * kPi * i / 8 + 0.3f;
        orbit.push_back({fountain.x + 150 * std::cos(a), kGround + 45 + 15 * std::sin(2 * a), fountain.z + 150 * std::sin(a)});
        orbitTargets.push_back(fountain);
    }
    tracks.push_back(Smooth("fountain orbit", orbit, 34, orbitTargets));
    tracks.push_back(Creep("fountain from the quay", {-1700, kGround + 30, -1990}, {-1699, kGround + 31, -1984},
                           {kSprayEmitter.x, kGround + 60, kSprayEmitter.z}, 0.02f));
    tracks.push_back(Creep("windmill across the river", {-3380, kGround + 30, -1990}, {-3386, kGround + 30.5f, -1990},
                           {kWindmill.x, kWindmill.y + 120, kWindmill.z}, 0.025f));
    tracks.push_back(Smooth("north quay", {{-1000, eye, -2020}, {-1400, eye + 4, -2025}, {-1800, eye + 8, -2015},
                                           {-2150, eye + 20, -2030}, {-2600, eye + 25, -2020}, {-3000, eye + 15, -2025}}, 30));
    tracks.push_back(Smooth("over the bridge", {{-2420, eye, -3350}, {-2410, eye, -2900}, {-2400, eye + 10, -2450},
                                                {-2395, eye + 20, -2180}, {-2400, eye + 40, -1800}, {-2380, eye + 90, -1400}},
                            30));
    tracks.push_back(Smooth("east avenue", {{-1000, -820, -250}, {-1005, -900, -700}, {-995, -980, -1150},
                                            {-1000, -1030, -1600}, {-1010, eye, -1900}}, 28));
    tracks.push_back(Creep("town hall behind the fountain", {-1652, kGround + 34, -1770}, {-1652, kGround + 35, -1764},
                           {-1650, kGround + 140, -1150}, 0.02f));
    // The boat's track: an object shot watches it from a point on the bank per segment.
    tracks.push_back(Smooth("boat", {{-1500, kBoatLevel, -2200}, {-1900, kBoatLevel, -2190}, {-2300, kBoatLevel, -2200},
                                     {-2700, kBoatLevel, -2205}, {-3100, kBoatLevel, -2195}},
                            40, {{-1700, kGround + 30, -2040}, {-2150, kGround + 25, -2320}, {-2650, kGround + 30, -2040},
                                 {-3000, kGround + 30, -2320}, {-3300, kGround + 30, -2040}}, true));
    // The ferry runs all the time and looks along its way (no targets).
    tracks.push_back(Smooth("ferry", {{-300, kBoatLevel, -2120}, {-1300, kBoatLevel, -2115}, {-2300, kBoatLevel, -2125},
                                      {-3300, kBoatLevel, -2120}, {-4300, kBoatLevel, -2118}}, 90, {}, true));
    return tracks;
}

// Bezier points along a path of straight runs and rounded corners (3n + 1 points).
class RoadPath {
public:
    // The start is the single point of 3n + 1; each piece added later brings three more. The list
    // is thus never empty and back() is valid in Line and Corner.
    explicit RoadPath(Vec3 start) { points.push_back(start); }
    void Line(Vec3 to)
    {
        // Taken as a copy, since push_back below can move the vector's storage.
        const Vec3 from = points.back();
        // Long runs are split so that no piece reaches 600: a run of 1300 gives 4 pieces of 325. A
        // run under 300 still gets one piece, which keeps the point count at 3n + 1.
        const int pieces = std::max(1, static_cast<int>(Length(to - from) / 300.0f));
        for (int i = 1; i <= pieces; ++i) {
            const Vec3 a = from + (to - from) * (static_cast<float>(i - 1) / pieces);
            const Vec3 b = from + (to - from) * (static_cast<float>(i) / pieces);
            points.push_back(a + (b - a) * (1.0f / 3));
            points.push_back(a + (b - a) * (2.0f / 3));
            points.push_back(b);
        }
    }
    // A quarter turn through `corner` with the given radius, then on toward `next`.
    void Corner(Vec3 corner, Vec3 next, float radius)
    {
        // The incoming direction is taken from the last point added, so that point must lie
        // farther from the corner than radius, and next must differ from corner.
        const Vec3 in = Normalised(corner - points.back()), out = Normalised(next - corner);
        Line(corner - in * radius);
        // 0.5523 is the usual handle length for a quarter circle of radius 1, so it suits
        // right-angled corners. With radius 50 the handles are 27.6 long and the control points
        // lie 22.4 from the corner.
        const float k = 0.5523f * radius;
        points.push_back(corner - in * (radius - k));
        points.push_back(corner + out * (radius - k));
        points.push_back(corner + out * radius);
    }
    std::vector<Vec3> points;
};

std::vector<TownRoad> Roads()
{
    // The roads are lifted 1.5 over kGround so that they do not share its plane.
    const float y = kGround + 1.5f, r = 50.0f;
    std::vector<TownRoad> roads;
    auto loop = [&](float x0, float z0, float x1, float z1, const char* texture) {
        // Starts one radius past the first corner because the last Corner call ends there. The
        // first loop begins at x = -2350; its straight sides of 1300 and 650 split into 4 and 2
        // pieces, so 12 pieces and 4 corners make 49 points.
        RoadPath path({x0 + r, y, z0});
        path.Corner({x1, y, z0}, {x1, y, z1}, r);
        path.Corner({x1, y, z1}, {x0, y, z1}, r);
        path.Corner({x0, y, z1}, {x0, y, z0}, r);
        path.Corner({x0, y, z0}, {x1, y, z0}, r);
        path.points.back() = path.points.front(); // a loop ends where it starts
        roads.push_back({texture, path.points, true});
    };
    auto line = [&](Vec3 a, Vec3 b, const char* texture) {
        RoadPath path(a);
        path.Line(b);
        roads.push_back({texture, path.points, false});
    };
    loop(-2400, -2000, -1000, -1250, "CarLight_Mixed.tga");
    loop(-3100, -3000, -1000, -2360, "CarLight_Mixed.tga");
    line({-3750, y, -600}, {350, y, -600}, "CarLight_White.tga");
    // The order of the two ends sets the way the points run: this road goes toward falling x, the
    // one before it toward rising x.
    line({350, y, -2360 - 20}, {-3750, y, -2360 - 20}, "CarLight_Red.tga");
    line({-2400 + 20, y, -3550}, {-2400 + 20, y, -150}, "CarLight_Amber.tga");
    line({-300, y, -150}, {-300, y, -3550}, "CarLight_White.tga");
    line({-3750, y, -1250 + 25}, {-2450, y, -1250 + 25}, "CarLight_Red.tga");
    return roads;
}

void Name(char* field, size_t size, const std::string& value)
{
    // Clearing the whole field first and copying at most size - 1 characters leaves a terminating
    // zero and no stray bytes in the file. A longer name is cut without notice; size must be at
    // least 1.
    std::memset(field, 0, size);
    std::memcpy(field, value.c_str(), std::min(value.size(), size - 1));
}

} // namespace

float SegmentLength(const std::vector<TownKey>& keys, int segment)
{
    D3DXVECTOR3 p[4];
    for (int i = 0; i < 4; ++i) p[i] = ToD3d(keys[static_cast<size_t>(3 * segment + i)].position);
    float length = 0;
    // The curve is sampled from parameter 1 down to 0 and the straight chords are summed, which
    // falls slightly short of the true length on a bend. Keys 3 * segment to 3 * segment + 3 must
    // exist.
    D3DXVECTOR3 previous = BezierPoint(1.0f, p);
    for (int j = 1; j <= kCamArcSteps; ++j) {
        const D3DXVECTOR3 current = BezierPoint(1.0f - static_cast<float>(j) / kCamArcSteps, p);
        const D3DXVECTOR3 d = current - previous;
        length += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        previous = current;
    }
    return length;
}

TownScene MakeTownScene(const std::vector<TownModel>& models)
{
    TownScene scene;
    // The tracks come before the models because the boat and ferry instances take their start
    // position from a track's first key.
    scene.tracks = Tracks();
    scene.roads = Roads();
    // Both must be found: models that are not world-placed use them as indices into scene.tracks.
    int boatTrack = -1, ferryTrack = -1;
    for (size_t t = 0; t < scene.tracks.size(); ++t) {
        if (scene.tracks[t].name == "boat") boatTrack = static_cast<int>(t);
        if (scene.tracks[t].name == "ferry") ferryTrack = static_cast<int>(t);
    }
    // Counts the models without the water, just as SerializeMap does; if the two skipped
    // differently, instances would point at the wrong models. For a list of houses, water and
    // lamps, the houses get 0 and the lamps 1.
    int mapModel = 0, lamps = -1;
    for (const TownModel& model : models) {
        if (model.mesh == "water.EMD") continue; // the scene loads the water itself
        if (model.mesh == "lamps.EMD") lamps = mapModel;
        Vec3 min, max;
        MeshBox(model.builder, &min, &max);
        if (model.worldPlaced) {
            // A world-placed mesh already has its coordinates in the town, so its instance is put
            // at the centre of its own box with the box height as size.
            scene.instances.push_back({mapModel, (min + max) * 0.5f, max.y - min.y, -1, false});
        } else {
            // Any other model is placed twice, once on each water track, and the boat is the one
            // marked as camera target.
            scene.instances.push_back({mapModel, scene.tracks[boatTrack].keys[0].position, max.y - min.y, boatTrack, true});
            scene.instances.push_back({mapModel, scene.tracks[ferryTrack].keys[0].position, max.y - min.y, ferryTrack, false});
        }
        ++mapModel;
    }
    // The lamps' glow blends over what is drawn before it: draw them last.
    std::stable_partition(scene.instances.begin(), scene.instances.end(),
                          [&](const TownInstance& instance) { return instance.model != lamps; });
    // The partition is stable, so the other instances keep the order of the model list. Without a
    // lamps model, lamps stays -1, which matches no instance, and nothing moves.
    return scene;
}

std::vector<uint8_t> SerializeTracks(const TownScene& scene)
{
    const auto tracks = std::make_unique<CamTracks>();
    tracks->trackCount = static_cast<int>(scene.tracks.size());
    for (size_t t = 0; t < scene.tracks.size(); ++t) {
        // Slots are filled by index, so the numbers of tracks and keys must fit the arrays of
        // CamTracks.
        CamTrack& out = tracks->tracks[t];
        out.keyCount = static_cast<uint16_t>(scene.tracks[t].keys.size());
        out.objectOnly = scene.tracks[t].objectOnly ? 1 : 0;
        out.loop = 0;
        for (size_t k = 0; k < scene.tracks[t].keys.size(); ++k) {
            const TownKey& key = scene.tracks[t].keys[k];
            // Control keys are written like end keys, with no target and speed 0. A key without a
            // target gets a zero vector.
            out.keys[k] = CamKey{ToD3d(key.position), 0.0f, static_cast<uint8_t>(key.hasTarget ? 1 : 0),
                                 ToD3d(key.hasTarget ? key.target : Vec3{0, 0, 0}), key.speed};
        }
    }
    return tracks->Serialize();
}

std::vector<uint8_t> SerializeRoads(const TownScene& scene)
{
    const auto roads = std::make_unique<RoadManager>();
    roads->roadCount = static_cast<int>(scene.roads.size());
    for (size_t r = 0; r < scene.roads.size(); ++r) {
        Road& out = roads->roads[r];
        const TownRoad& road = scene.roads[r];
        out.pointCount = static_cast<uint16_t>(road.points.size());
        out.closed = road.closed ? 1 : 0;
        out.textureLength = kRoadTextureLength;
        Name(out.texture.name, sizeof out.texture.name, road.texture);
        for (size_t p = 0; p < road.points.size(); ++p)
            out.points[p] = RoadPoint{road.points[p].x, road.points[p].y, road.points[p].z, kRoadHalfWidth};
    }
    return roads->Serialize();
}

std::vector<uint8_t> SerializeMap(const TownScene& scene, const std::vector<TownModel>& models)
{
    const auto map = std::make_unique<SceneMap>();
    int count = 0;
    for (const TownModel& model : models) {
        // The same skip as in MakeTownScene, so a model's slot here equals the number held in
        // TownInstance::model.
        if (model.mesh == "water.EMD") continue;
        MapModel& out = map->models[count++];
        Name(out.meshFolder, sizeof out.meshFolder, kMapMeshFolder);
        Name(out.meshName, sizeof out.meshName, model.mesh);
        Name(out.animFolder, sizeof out.animFolder, kMapMeshFolder);
        Name(out.animName, sizeof out.animName, model.animation);
        out.alphaRef = model.alphaRef;
    }
    map->modelCount = count;
    map->instanceCount = static_cast<int>(scene.instances.size());
    for (size_t i = 0; i < scene.instances.size(); ++i) {
        const TownInstance& in = scene.instances[i];
        MapInstance& out = map->instances[i];
        // Gives the fields not set below their default values.
        out = MapInstance{};
        out.position = ToD3d(in.position);
        out.size = in.size;
        out.fogStart = -1.0f;
        out.fogEnd = 0.0f;
        out.drawDistance = -1.0f;
        D3DXMatrixIdentity(&out.rotation);
        // Both numbers go out unchanged. They hold because the models above and the tracks in
        // SerializeTracks are written in the order in which they were numbered.
        out.modelIndex = in.model;
        out.track = in.track;
        out.startSegment = 0;
        out.cameraTarget = in.cameraTarget ? 1 : 0;
        out.editorFlagB = 1;
        out.fileAnimStart = 0.0f;
        // Repeats the height from position, so a change to one must be made to the other.
        out.fileY = in.position.y;
    }
    return map->Serialize();
}
