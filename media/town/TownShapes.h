#pragma once
// Faces in world units with their texture coordinates made from their position: set 0 at
// albedoScale world units per texture repeat, set 1 (the light map) at lightScale. The face
// order is chosen so the front faces `outward`.
#include "MeshBuilder.h"

struct Surface {
    int material;
    float albedoScale;
    float lightScale;
};

// A quad (or triangle with count 3) facing outward, coordinates projected on its plane.
void Face(MeshBuilder& mesh, const Surface& s, const Vec3* p, int count, Vec3 outward);
// The same with explicit coordinates.
void FaceUv(MeshBuilder& mesh, int material, const Vec3* p, const Uv* uv0, const Uv* uv1, int count, Vec3 outward);
// An axis-aligned box without its bottom.
void Box(MeshBuilder& mesh, const Surface& s, float x0, float y0, float z0, float x1, float y1, float z1);
// A prism of `sides` faces round (cx, cz) from radius r0 at y0 to r1 at y1, with a top cap
// when capped; facing out (or in, for the inside of a basin).
void Prism(MeshBuilder& mesh, const Surface& s, float cx, float cz, int sides, float y0, float r0, float y1, float r1,
           bool capped, bool inward = false);
// Both sides of a flat quad (the second side mirrored so a picture reads the right way round).
void TwoSided(MeshBuilder& mesh, int material, const Vec3 p[4], const Uv uv[4], const Uv lightUv[4]);
