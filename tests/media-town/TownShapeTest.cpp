// The places the scene fixes and the scale of the town, checked on the archive's files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "TownArchive.h"
#include "render/RenderMath.h"

namespace {

// Serves as a floor for the standing and moving models, with 0.01 of tolerance, and as the ceiling
// for the river's surface, which must lie less than 10 below it.
constexpr float kMirrorLevel = -1155.0f;
const D3DXVECTOR3 kSprayEmitter(-1652.2f, -959.2f, -1552.0f);
constexpr float kMaxPitch = 70.0f;           // degrees: a look direction well off the vertical
constexpr float kShortestShot = 10.0f, kLongestShot = 40.0f; // seconds

// Seconds to travel one segment whose speed runs linearly with distance from v0 to v1.
float SegmentSeconds(float length, float v0, float v1)
{
    // A key may carry a speed of zero, which would put a zero into the division or the logarithm
    // below. The floor of 0.01 keeps both finite.
    v0 = std::max(v0, 0.01f);
    v1 = std::max(v1, 0.01f);
    // With speed linear in distance, the time is the integral of ds / v(s), which is length / (v1
    // - v0) * ln(v1 / v0). For equal speeds that turns into 0 / 0, so the plain quotient takes
    // over. A length of 100 from speed 1 to 2 takes 100 * 0.693 = 69.3 units, or 6.93 seconds.
    const float units = std::fabs(v1 - v0) < 1e-6f ? length / v0 : length / (v1 - v0) * std::log(v1 / v0);
    return units / 10.0f;
}

// The order of the members matters: they are initialised as declared, and the map's initialiser
// needs the tracks' pointer. Destruction runs the other way, so the tracks outlive the map.
struct Scene {
    std::unique_ptr<CamTracks> tracks = TownArchive::Get().Tracks();
    std::unique_ptr<SceneMap> map = TownArchive::Get().Map(tracks.get());
};

} // namespace

TEST(TownShape, ShotTracksAreWholeSmoothAndOfShotLength)
{
    Scene scene;
    ASSERT_NE(scene.tracks, nullptr);
    int shots = 0;
    for (int t = 0; t < scene.tracks->trackCount; ++t) {
        const CamTrack& track = scene.tracks->tracks[t];
        SCOPED_TRACE("track " + std::to_string(t));
        // Segment s runs from key 3s to key 3s + 3 and shares its end key with the next one, so 4
        // keys make one segment and 7 make two. Another count would leave a segment incomplete.
        EXPECT_EQ((track.keyCount - 1) % 3, 0);
        EXPECT_GE(track.keyCount, 4);
        EXPECT_TRUE(track.usable);
        for (int s = 0; s < track.segmentCount; ++s) EXPECT_GT(track.segmentLength[s], 1.0f);
        // The flight time and pitch limits below hold for the camera's own shots. Object tracks
        // are measured in the next test, from the point they are watched from.
        if (track.objectOnly) continue;
        ++shots;
        float seconds = 0;
        for (int s = 0; s < track.segmentCount; ++s)
            seconds += SegmentSeconds(track.segmentLength[s], track.keys[3 * s].speed, track.keys[3 * s + 3].speed);
        EXPECT_GE(seconds, kShortestShot);
        EXPECT_LE(seconds, kLongestShot);
        // Fly it as the camera does and watch the look direction.
        scene.tracks->useTargets = 1;
        // The flight state lives in the one CamTracks object that all tracks share, so a track has
        // to be started before its updates.
        scene.tracks->StartTrack(t, 0);
        // The step limit ends the loop for a track that never finishes, and the check of finished
        // after it then reports that track.
        for (int step = 0; step < 1000 && !scene.tracks->finished; ++step) {
            scene.tracks->Update(1.0f);
            ASSERT_TRUE(std::isfinite(scene.tracks->yaw) && std::isfinite(scene.tracks->pitch));
            ASSERT_LT(std::fabs(scene.tracks->pitch), kMaxPitch) << "step " << step;
        }
        EXPECT_TRUE(scene.tracks->finished);
    }
    // Guards the loop above: without a minimum, an archive holding nothing but object tracks would
    // pass with no shot measured.
    EXPECT_GE(shots, 8);
}

TEST(TownShape, AnObjectShotWatchesAnInstanceFromItsTrackTargets)
{
    Scene scene;
    ASSERT_NE(scene.map, nullptr);
    int objectShots = 0;
    for (int i = 0; i < scene.map->instanceCount; ++i) {
        const MapInstance& instance = scene.map->instances[i];
        if (!instance.cameraTarget) continue;
        // A negative index means that the instance follows no track, so this must hold before the
        // index is used.
        ASSERT_GE(instance.track, 0);
        const CamTrack& track = scene.tracks->tracks[instance.track];
        EXPECT_TRUE(track.objectOnly);
        for (int s = 0; s < track.segmentCount; ++s) {
            const CamKey& start = track.keys[3 * s];
            ASSERT_TRUE(start.hasTarget) << "segment " << s;
            for (float u = 1.0f; u >= 0.0f; u -= 0.1f) {
                // The target of the segment's first key acts as the viewpoint, so d is the line of
                // sight from there to the moving object.
                const D3DXVECTOR3 d = scene.tracks->SegmentPoint(instance.track, s, u) - start.target;
                const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
                EXPECT_GT(length, 20.0f);
                // The height over the length is the sine of the pitch, so it is compared with sin
                // 70 degrees, about 0.94, and no arcsine is needed. For d = (30, 40, 0) the ratio
                // is 40 / 50 = 0.8, which passes.
                EXPECT_LT(std::fabs(d.y) / length, std::sin(kMaxPitch * 0.0174533f));
            }
        }
        ++objectShots;
    }
    EXPECT_GE(objectShots, 1);
}

TEST(TownShape, NothingOfTheTownReachesBelowTheMirror)
{
    Scene scene;
    ASSERT_NE(scene.map, nullptr);
    for (int i = 0; i < scene.map->instanceCount; ++i) {
        const MapInstance& instance = scene.map->instances[i];
        const auto model = TownArchive::Get().Mesh(scene.map->models[instance.modelIndex].meshName);
        ASSERT_NE(model, nullptr);
        // The half extents read below depend on the fitted size, so the fitting comes first.
        model->FitHeight(instance.size);
        float y = instance.position.y;
        // A model on a track gets its height from the track, not from its map position. The first
        // key stands for the whole path here.
        if (instance.track >= 0) y = scene.tracks->tracks[instance.track].keys[0].position.y;
        // The position is the centre of the model's box, so its lowest point is half the height
        // below. A centre at -1105 with a half height of 50 comes to -1155, which just passes.
        EXPECT_GE(y - model->scaledHalfExtents[1], kMirrorLevel - 0.01f) << scene.map->models[instance.modelIndex].meshName;
    }
}

TEST(TownShape, WaterLiesJustBelowTheMirrorOverTheRiver)
{
    const auto water = TownArchive::Get().Mesh("water.EMD");
    ASSERT_NE(water, nullptr);
    water->FitHeight(1118.05f);
    water->SetPosition(-2494.48f, -1719.54f, -3625.35f);
    // Half of 1118.05 above the centre at -1719.54 gives about -1160.5, some 5.5 below the mirror
    // and so within the allowed 10.
    const float top = water->position.y + water->scaledHalfExtents[1];
    EXPECT_LT(top, kMirrorLevel);
    EXPECT_GT(top, kMirrorLevel - 10.0f);
    // The drawn surface, taken to the world, stays at that level.
    for (const ModelObject& object : water->objects)
        for (const ObjectVertex& vertex : object.vertices) {
            // An object without face groups draws nothing. Its vertices may still give the box its
            // depth, so they need not lie on the surface.
            if (object.groups.empty()) continue;
            const D3DXVECTOR3& p = vertex.position;
            // This is the y component of the row vector p times the world matrix: the second
            // column, plus the translation in _42.
            const float y = p.x * water->world._12 + p.y * water->world._22 + p.z * water->world._32 + water->world._42;
            ASSERT_NEAR(y, top, 0.05f);
        }
}

TEST(TownShape, TheFountainsTopBowlSitsUnderTheSpray)
{
    const auto fountain = TownArchive::Get().Mesh("fountain.EMD");
    ASSERT_NE(fountain, nullptr);
    bool bowlBelow = false;
    for (const ModelObject& object : fountain->objects)
        for (const ObjectVertex& vertex : object.vertices) {
            // The fountain is neither fitted nor placed: its file coordinates are compared
            // directly with the emitter's world position.
            const D3DXVECTOR3& p = vertex.position;
            const float across = std::hypot(p.x - kSprayEmitter.x, p.z - kSprayEmitter.z);
            EXPECT_FALSE(across < 15.0f && p.y >= kSprayEmitter.y) << "something covers the spray";
            // One vertex in this flat cylinder is enough: less than 20 across from the emitter and
            // between 0 and 15 below it, so y lies between -974.2 and -959.2.
            if (across < 20.0f && p.y < kSprayEmitter.y && p.y > kSprayEmitter.y - 15.0f) bowlBelow = true;
        }
    EXPECT_TRUE(bowlBelow);
}

TEST(TownShape, TheTownHasItsScale)
{
    Scene scene;
    const TownArchive& archive = TownArchive::Get();
    ASSERT_NE(scene.map, nullptr);
    int buildings = 0;
    std::set<std::string> facades, roofs;
    // Triangles and houses add up per instance, so a mesh placed twice counts twice. The sets of
    // textures and meshes count each name once.
    long triangles = 0;
    std::set<std::string> meshes;
    for (int i = 0; i < scene.map->instanceCount; ++i) {
        const std::string name = scene.map->models[scene.map->instances[i].modelIndex].meshName;
        meshes.insert(name);
        const auto model = archive.Mesh(name);
        ASSERT_NE(model, nullptr);
        for (const ModelObject& object : model->objects) {
            for (const FaceGroup& group : object.groups) triangles += group.triangleCount;
            // District objects gather an area's houses and say how many.
            const char* count = std::strstr(object.name, ": ");
            // A name such as "North: 12 houses" leaves count at ": 12 houses". Two characters on,
            // atoi reads 12 and stops at the space. Objects named otherwise add neither houses nor
            // textures.
            if (!count || !std::strstr(count, " houses")) continue;
            buildings += std::atoi(count + 2);
            for (const FaceGroup& group : object.groups) {
                const std::string texture = model->materials[group.material].texture1.name;
                // Searching backwards from index 0 can match at the very start alone, which makes
                // this a prefix test.
                if (texture.rfind("facade", 0) == 0) facades.insert(texture);
                if (texture.rfind("roof", 0) == 0) roofs.insert(texture);
            }
        }
    }
    EXPECT_GE(buildings, 30);
    EXPECT_GE(facades.size(), 6u);
    EXPECT_GE(roofs.size(), 3u);
    EXPECT_LT(triangles, 60000);
    for (const char* landmark : {"bridge.EMD", "fountain.EMD", "windmill.EMD"}) EXPECT_EQ(meshes.count(landmark), 1u) << landmark;
    const auto roads = archive.Roads();
    ASSERT_NE(roads, nullptr);
    EXPECT_GE(roads->roadCount, 5);
    for (int r = 0; r < roads->roadCount; ++r) {
        const Road& road = roads->roads[r];
        // Road points chain like track keys: three per segment plus the final end point, so 13
        // points make four segments.
        EXPECT_EQ((road.pointCount - 1) % 3, 0);
        if (road.closed) {
            // A closed road repeats its first point as its last. The comparison is exact because
            // the two must be the same point, not merely near each other.
            EXPECT_EQ(road.points[0].x, road.points[road.pointCount - 1].x);
            EXPECT_EQ(road.points[0].z, road.points[road.pointCount - 1].z);
        }
    }
}

namespace {

// Closest distance from p to triangle abc (the region test of the closest-point construction).
float DistanceToTriangle(const D3DXVECTOR3& p, const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c)
{
    // The D3DX functions take addresses. These wrappers take references, so temporaries such as ap
    // - ab * t can be passed.
    auto dot = [](const D3DXVECTOR3& u, const D3DXVECTOR3& v) { return D3DXVec3Dot(&u, &v); };
    auto length = [](const D3DXVECTOR3& u) { return D3DXVec3Length(&u); };
    const D3DXVECTOR3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = dot(ab, ap), d2 = dot(ac, ap);
    // The projections on both edges from a point away from the triangle, so a itself is the
    // closest point. The tests for b and c follow the same idea.
    if (d1 <= 0 && d2 <= 0) return length(ap);
    const D3DXVECTOR3 bp = p - b;
    const float d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return length(bp);
    const float vc = d1 * d4 - d3 * d2;
    // A vc of zero or less puts p on or beyond edge ab, and the signs of d1 and d3 put its foot
    // between the ends. For a = (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,-3,0), d1 = 4 and d3
    // = -12 give 4 / 16 = 0.25, so the foot is (1,0,0) and the distance 3.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return length(ap - ab * (d1 / (d1 - d3)));
    const D3DXVECTOR3 cp = p - c;
    const float d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return length(cp);
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return length(ap - ac * (d2 / (d2 - d6)));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
        return length(bp - (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6))));
    // The foot lies inside the face, and va, vb and vc are its unscaled corner weights. With the
    // same triangle and p = (1,1,5) they are 128, 64 and 64, so b and c weigh 0.25 each, the foot
    // is (1,1,0) and the distance 5.
    const float denominator = 1.0f / (va + vb + vc);
    return length(ap - ab * (vb * denominator) - ac * (vc * denominator));
}

// The box from min to max lets the clearance test skip distant triangles cheaply, and the mesh
// name goes into its failure message.
struct WorldTriangle {
    D3DXVECTOR3 corner[3];
    D3DXVECTOR3 min, max;
    std::string mesh;
};

// Every triangle of the map's standing instances, in world space, as the saver places them.
std::vector<WorldTriangle> StandingTriangles(const Scene& scene)
{
    std::vector<WorldTriangle> triangles;
    for (int i = 0; i < scene.map->instanceCount; ++i) {
        const MapInstance& instance = scene.map->instances[i];
        if (instance.track >= 0) continue; // the boats move
        const std::string name = scene.map->models[instance.modelIndex].meshName;
        const auto model = TownArchive::Get().Mesh(name);
        if (model == nullptr) {
            // An ASSERT cannot be used in a function that returns a value. This marks the test as
            // failed and goes on with the next instance.
            ADD_FAILURE() << "no mesh " << name;
            continue;
        }
        model->FitHeight(instance.size);
        scene.map->PlaceInstanceModel(instance, *model);
        // The matrix is rebuilt after the size and the place are set, because the corners below
        // are transformed with it.
        model->UpdateWorldMatrix();
        for (const ModelObject& object : model->objects)
            for (const FaceGroup& group : object.groups)
                for (const IndexTriple& triple : group.positionTriples) {
                    WorldTriangle t{{}, {}, {}, name};
                    for (int k = 0; k < 3; ++k)
                        D3DXVec3TransformCoord(&t.corner[k], &object.vertices[triple.corner[k]].position, &model->world);
                    t.min = t.max = t.corner[0];
                    for (int k = 1; k < 3; ++k) {
                        t.min = D3DXVECTOR3(std::min(t.min.x, t.corner[k].x), std::min(t.min.y, t.corner[k].y), std::min(t.min.z, t.corner[k].z));
                        t.max = D3DXVECTOR3(std::max(t.max.x, t.corner[k].x), std::max(t.max.y, t.corner[k].y), std::max(t.max.z, t.corner[k].z));
                    }
                    triangles.push_back(t);
                }
    }
    return triangles;
}

} // namespace

// A camera that brushes a wall or passes through a sign fills the picture with one face.
TEST(TownShape, ShotsKeepClearOfTheTown)
{
    constexpr float kClearance = 10.0f; // a quarter of a storey
    Scene scene;
    ASSERT_NE(scene.map, nullptr);
    const std::vector<WorldTriangle> triangles = StandingTriangles(scene);
    // With no triangles the flights below would meet nothing and the test would pass without
    // having checked anything.
    ASSERT_FALSE(triangles.empty());
    for (int t = 0; t < scene.tracks->trackCount; ++t) {
        if (scene.tracks->tracks[t].objectOnly) continue;
        scene.tracks->StartTrack(t, 0);
        for (int step = 0; step < 1000 && !scene.tracks->finished; ++step) {
            scene.tracks->Update(1.0f);
            const D3DXVECTOR3 eye = scene.tracks->position;
            for (const WorldTriangle& tri : triangles) {
                // Outside the box grown by the clearance, the eye is more than 10 away along one
                // axis already, so skipping cannot hide a near face. With max.x at 100 and the eye
                // at x = 111, the distance is at least 11.
                if (eye.x < tri.min.x - kClearance || eye.x > tri.max.x + kClearance || eye.y < tri.min.y - kClearance ||
                    eye.y > tri.max.y + kClearance || eye.z < tri.min.z - kClearance || eye.z > tri.max.z + kClearance)
                    continue;
                const float distance = DistanceToTriangle(eye, tri.corner[0], tri.corner[1], tri.corner[2]);
                ASSERT_GE(distance, kClearance) << "track " << t << " at " << eye.x << " " << eye.y << " " << eye.z
                                                << " passes a face of " << tri.mesh;
            }
        }
    }
}
