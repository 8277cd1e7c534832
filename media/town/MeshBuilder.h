#pragma once
// Builds .emd meshes from quads and triangles. Front faces are clockwise as seen from the
// side their normal points to (the scene culls counter-clockwise faces). Every vertex gets
// two coordinate sets: set 0 for the albedo texture, set 1 for the night light map.
#include <string>
#include <vector>

#include "media/Vec3.h"
#include "render/EmdWriter.h"

struct Uv {
    float u, v;
};

class MeshBuilder {
public:
    // A material: albedo texture and light map (empty for none); names without folder.
    int Material(const std::string& texture1, const std::string& texture2);
    // Starts a new object; the following faces belong to it.
    void BeginObject(const std::string& name);
    // Quad p0 p1 p2 p3, clockwise from the front; two triangles (0 1 2) and (0 2 3).
    void Quad(int material, const Vec3 p[4], const Uv uv0[4], const Uv uv1[4]);
    void Triangle(int material, const Vec3 p[3], const Uv uv0[3], const Uv uv1[3]);
    // Vertices without faces: they widen the model's box (and so its fitted size and centre)
    // without drawing anything.
    void BoundsOnly(const std::string& name, const std::vector<Vec3>& points);
    // A bone and the influence of the next faces on it (-1: none): skinned vertices store
    // their offset from the bone's rest position.
    int Bone(const std::string& name, Vec3 rest);
    void SetSkin(int bone) { skinBone = bone; }

    size_t TriangleCount() const { return triangles; }
    std::vector<uint8_t> Bytes() const { return emd::Write(mesh); }
    const emd::Mesh& Mesh() const { return mesh; }

private:
    void Face(int material, int corners, const Vec3* p, const Uv* uv0, const Uv* uv1);
    emd::Group& GroupFor(int material);

    emd::Mesh mesh;
    std::vector<Vec3> boneRest;
    int skinBone = -1;
    size_t triangles = 0;
};
