/*
 * Collects faces into an emd::Mesh for the writer. A caller asks for material numbers, opens an
 * object, then adds quads and triangles, which both end in one routine that appends fresh vertices
 * to the newest object and files the triangles under their material. The current skin bone is
 * state kept between calls, so it applies to each face added until it is changed.
 */
#include "MeshBuilder.h"

#include <stdexcept>

// Asking again for the same pair of names gives back the same number, and entries are only
// appended, so a number stays valid for the life of this builder. It means nothing in another
// builder.
int MeshBuilder::Material(const std::string& texture1, const std::string& texture2)
{
    for (size_t i = 0; i < mesh.materials.size(); ++i)
        if (mesh.materials[i].texture1 == texture1 && mesh.materials[i].texture2 == texture2)
            return static_cast<int>(i);
    emd::Material material;
    material.ambient[0] = material.ambient[1] = material.ambient[2] = 1.0f;
    material.diffuse[0] = material.diffuse[1] = material.diffuse[2] = 1.0f;
    material.specular[0] = material.specular[1] = material.specular[2] = 0.0f;
    material.power = 0.0f;
    material.texture1 = texture1;
    material.texture2 = texture2;
    mesh.materials.push_back(material);
    return static_cast<int>(mesh.materials.size() - 1);
}

void MeshBuilder::BeginObject(const std::string& name)
{
    emd::Object object;
    object.name = name.substr(0, 63);
    mesh.objects.push_back(object);
}

int MeshBuilder::Bone(const std::string& name, Vec3 rest)
{
    mesh.bones.push_back({name, -1});
    boneRest.push_back(rest);
    return static_cast<int>(mesh.bones.size() - 1);
}

// Needs an open object, since it takes the last one. The reference it returns points into that
// object's group list and holds only until the next group is added there.
emd::Group& MeshBuilder::GroupFor(int material)
{
    emd::Object& object = mesh.objects.back();
    for (emd::Group& group : object.groups)
        if (group.material == material) return group;
    emd::Group group;
    group.material = material;
    group.sets.resize(2);
    object.groups.push_back(group);
    return object.groups.back();
}

void MeshBuilder::Face(int material, int corners, const Vec3* p, const Uv* uv0, const Uv* uv1)
{
    if (mesh.objects.empty()) throw std::logic_error("face before any object");
    const Vec3 normal = Normalised(Cross(p[1] - p[0], p[2] - p[0]));
    emd::Object& object = mesh.objects.back();
    const uint32_t first = static_cast<uint32_t>(object.vertices.size());
    // Checked before anything is added: with 65536 vertices the highest index is 65535, the last
    // that fits 16 bits.
    if (first + corners > 65536) throw std::length_error("object " + object.name + " has too many vertices");
    for (int i = 0; i < corners; ++i) {
        emd::Vertex vertex;
        vertex.position[0] = p[i].x;
        vertex.position[1] = p[i].y;
        vertex.position[2] = p[i].z;
        emd::Normal n{{normal.x, normal.y, normal.z}, {}};
        if (skinBone >= 0) {
            const Vec3 rest = boneRest[static_cast<size_t>(skinBone)];
            const Vec3 offset = p[i] - rest;
            vertex.influences.push_back({static_cast<uint32_t>(skinBone), 1.0f, {offset.x, offset.y, offset.z}});
            n.influences.push_back({static_cast<uint32_t>(skinBone), 1.0f, {normal.x, normal.y, normal.z}});
        }
        vertex.normals.push_back(n);
        vertex.sets.push_back({{uv0[i].u, uv0[i].v}});
        vertex.sets.push_back({{uv1[i].u, uv1[i].v}});
        object.vertices.push_back(vertex);
    }
    emd::Group& group = GroupFor(material);
    // Fans out from the first corner: four corners give (0 1 2) and (0 2 3), three give one
    // triangle. A face must therefore be convex, and flat too, as its one normal comes from the
    // first three corners.
    for (int t = 0; t + 2 < corners; ++t) {
        group.positions.push_back({first, first + t + 1, first + t + 2});
        group.normals.push_back({0, 0, 0});
        group.sets[0].push_back({0, 0, 0});
        group.sets[1].push_back({0, 0, 0});
        ++triangles;
    }
}

void MeshBuilder::Quad(int material, const Vec3 p[4], const Uv uv0[4], const Uv uv1[4])
{
    Face(material, 4, p, uv0, uv1);
}

void MeshBuilder::Triangle(int material, const Vec3 p[3], const Uv uv0[3], const Uv uv1[3])
{
    Face(material, 3, p, uv0, uv1);
}

void MeshBuilder::BoundsOnly(const std::string& name, const std::vector<Vec3>& points)
{
    BeginObject(name);
    for (const Vec3& p : points) {
        emd::Vertex vertex;
        vertex.position[0] = p.x;
        vertex.position[1] = p.y;
        vertex.position[2] = p.z;
        mesh.objects.back().vertices.push_back(vertex);
    }
}
