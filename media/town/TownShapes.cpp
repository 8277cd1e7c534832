/*
 * Turns lists of corners into textured faces of a MeshBuilder. Box and Prism work out corners and
 * hand them to Face, which derives both sets of texture coordinates from the world position and
 * passes them to FaceUv, where the corner order is settled. TwoSided stands apart: it writes its
 * two quads directly and keeps the caller's order for the first.
 */
#include "TownShapes.h"

#include <cmath>

void FaceUv(MeshBuilder& mesh, int material, const Vec3* p, const Uv* uv0, const Uv* uv1, int count, Vec3 outward)
{
    const Vec3 normal = Cross(p[1] - p[0], p[2] - p[0]);
    Vec3 q[4];
    Uv a[4], b[4];
    // Only the sign counts, so outward may be rough and of any length. A flip keeps corner 0 and
    // reverses the rest (0, 3, 2, 1 for a quad), and the coordinates move with their corners.
    const bool flip = Dot(normal, outward) < 0;
    for (int i = 0; i < count; ++i) {
        const int j = flip ? (count - i) % count : i;
        q[i] = p[j];
        a[i] = uv0[j];
        b[i] = uv1[j];
    }
    if (count == 4) mesh.Quad(material, q, a, b);
    else mesh.Triangle(material, q, a, b);
}

void Face(MeshBuilder& mesh, const Surface& s, const Vec3* p, int count, Vec3 outward)
{
    const Vec3 n = Normalised(Cross(p[1] - p[0], p[2] - p[0]));
    Uv uv0[4], uv1[4];
    for (int i = 0; i < count; ++i) {
        float u, v;
        // Faces within about 45 degrees of level are mapped from above. For the rest the normal
        // has a horizontal part of at least 0.71, so across can be normalised.
        if (std::fabs(n.y) > 0.7f) {
            u = p[i].x;
            v = p[i].z;
        } else {
            // Along the face horizontally, down the face vertically.
            const Vec3 across = Normalised({-n.z, 0.0f, n.x});
            u = Dot(p[i], across);
            v = -p[i].y;
        }
        uv0[i] = {u / s.albedoScale, v / s.albedoScale};
        uv1[i] = {u / s.lightScale, v / s.lightScale};
    }
    FaceUv(mesh, s.material, p, uv0, uv1, count, outward);
}

void Box(MeshBuilder& mesh, const Surface& s, float x0, float y0, float z0, float x1, float y1, float z1)
{
    // Corners may be listed either way round, as Face turns them outward, but each lower bound
    // must be below its upper one.
    const Vec3 top[4] = {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}};
    Face(mesh, s, top, 4, {0, 1, 0});
    const Vec3 south[4] = {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}};
    Face(mesh, s, south, 4, {0, 0, -1});
    const Vec3 north[4] = {{x0, y0, z1}, {x0, y1, z1}, {x1, y1, z1}, {x1, y0, z1}};
    Face(mesh, s, north, 4, {0, 0, 1});
    const Vec3 west[4] = {{x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}};
    Face(mesh, s, west, 4, {-1, 0, 0});
    const Vec3 east[4] = {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}};
    Face(mesh, s, east, 4, {1, 0, 0});
}

void Prism(MeshBuilder& mesh, const Surface& s, float cx, float cz, int sides, float y0, float r0, float y1, float r1,
           bool capped, bool inward)
{
    const float step = 6.2831853f / sides;
    for (int i = 0; i < sides; ++i) {
        // Radii reach to the corners, so with 4 sides and radius 10 the flat faces lie 7.07 from
        // the axis. The middle angle m gives the facing direction.
        const float a = i * step, b = (i + 1) * step, m = (i + 0.5f) * step;
        const Vec3 p[4] = {{cx + r0 * std::cos(a), y0, cz + r0 * std::sin(a)},
                           {cx + r1 * std::cos(a), y1, cz + r1 * std::sin(a)},
                           {cx + r1 * std::cos(b), y1, cz + r1 * std::sin(b)},
                           {cx + r0 * std::cos(b), y0, cz + r0 * std::sin(b)}};
        const Vec3 out = {std::cos(m) * (inward ? -1.0f : 1.0f), 0.0f, std::sin(m) * (inward ? -1.0f : 1.0f)};
        if (r1 > 0.0f) Face(mesh, s, p, 4, out);
        else {
            // With r1 zero the two upper corners coincide, so the side becomes a triangle.
            const Vec3 t[3] = {p[0], p[1], p[3]};
            Face(mesh, s, t, 3, out);
        }
        if (capped && r1 > 0.0f) {
            const Vec3 cap[3] = {{cx, y1, cz}, p[1], p[2]};
            Face(mesh, s, cap, 3, {0, 1, 0});
        }
    }
}

void TwoSided(MeshBuilder& mesh, int material, const Vec3 p[4], const Uv uv[4], const Uv lightUv[4])
{
    mesh.Quad(material, p, uv, lightUv);
    // Reversing the corners turns the face round. The light map stays with its corners, while the
    // picture is swapped between 0 and 3 and between 1 and 2, so those pairs must lie left and
    // right of each other.
    const Vec3 back[4] = {p[3], p[2], p[1], p[0]};
    const Uv backUv[4] = {uv[0], uv[1], uv[2], uv[3]};
    const Uv backLight[4] = {lightUv[3], lightUv[2], lightUv[1], lightUv[0]};
    mesh.Quad(material, back, backUv, backLight);
}
