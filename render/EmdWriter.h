/*
 * The structs form a tree, with Mesh at the root holding materials, bones and objects, which a
 * caller fills in and hands to the free Write. That function runs a fresh Writer over the tree in
 * file order and returns its buffer. The Writer only appends, so the order of its calls is the
 * file layout, and multi-byte values go out low byte first. Quad builds a ready-made object to put
 * into a mesh.
 */
#pragma once
// Writes .emd mesh bytes field by field, as the mesh reader expects them, for the media
// generator, the tests and the fuzz seeds. The *Override fields write a count other than the
// real one, to build corrupt meshes.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace emd {

struct Influence {
    uint32_t bone;
    float weight;
    float offset[3];
};

struct Normal {
    float direction[3];
    // Written without a count of its own, so a length other than the vertex's shifts everything
    // after it.
    std::vector<Influence> influences; // as many as the vertex has
};

struct Vertex {
    float position[3];
    std::vector<Influence> influences;
    std::vector<Normal> normals;
    std::vector<std::vector<std::array<float, 2>>> sets;
};

using Triple = std::array<uint32_t, 3>;

// Only one triangle count is written for the group, so positions, normals and each entry of sets
// need the same length for a well-formed mesh.
struct Group {
    int32_t material = -1;
    std::vector<Triple> positions;
    std::vector<Triple> normals;
    std::vector<std::vector<Triple>> sets;
    // Negative means the real count; 0 is a usable override that claims an empty list.
    int64_t triangleCountOverride = -1;
    int64_t setCountOverride = -1;
};

struct Object {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<Group> groups;
    int64_t vertexCountOverride = -1;
};

struct Material {
    float ambient[3] = {0.1f, 0.2f, 0.3f};
    float diffuse[3] = {0.4f, 0.5f, 0.6f};
    float specular[3] = {0.7f, 0.8f, 0.9f};
    float power = 12.0f;
    uint32_t tileU = 1;
    uint32_t tileV = 1;
    std::string texture1;
    std::string texture2;
};

struct Bone {
    std::string name;
    int32_t parent;
};

struct Mesh {
    char magic[4] = {'e', 'm', 'd', '\0'};
    uint16_t version = 0x0300;
    std::vector<Material> materials;
    std::vector<Bone> bones;
    std::vector<Object> objects;
    int64_t materialCountOverride = -1;
    int64_t objectCountOverride = -1;
};

class Writer {
public:
    std::vector<uint8_t> bytes;

    void U16(uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    // Changes only the number written: the elements still follow in full. The 64-bit override
    // leaves room for every 32-bit count beside the -1 default, so 0xFFFFFFFF can be forced.
    void Count(size_t real, int64_t override) { U32(static_cast<uint32_t>(override >= 0 ? override : real)); }
    void Float(float f) {
        uint32_t bits;
        // Copies the bit pattern without a numeric conversion: 1.0f is 0x3F800000 and goes out as
        // 00 00 80 3F.
        std::memcpy(&bits, &f, 4);
        U32(bits);
    }
    void Floats(const float* f, int n) {
        for (int i = 0; i < n; ++i) Float(f[i]);
    }
    // The extra byte is the terminating NUL, the only mark of the string's end since no length is
    // written; an empty string is a single 0 byte.
    void String(const std::string& s) { bytes.insert(bytes.end(), s.c_str(), s.c_str() + s.size() + 1); }
    void Influences(const std::vector<Influence>& list) {
        for (const Influence& i : list) {
            U32(i.bone);
            Float(i.weight);
            Floats(i.offset, 3);
        }
    }
    void Triples(const std::vector<Triple>& list) {
        for (const Triple& t : list)
            for (uint32_t index : t) U32(index);
    }
    // Does not clear bytes first, so a second call on the same Writer puts another mesh behind the
    // first.
    void Write(const Mesh& mesh) {
        bytes.insert(bytes.end(), mesh.magic, mesh.magic + 4);
        U16(mesh.version);
        Count(mesh.materials.size(), mesh.materialCountOverride);
        for (const Material& m : mesh.materials) {
            Floats(m.ambient, 3);
            Floats(m.diffuse, 3);
            Floats(m.specular, 3);
            Float(m.power);
            U32(m.tileU);
            U32(m.tileV);
            String(m.texture1);
            String(m.texture2);
        }
        U32(static_cast<uint32_t>(mesh.bones.size()));
        for (const Bone& b : mesh.bones) {
            String(b.name);
            // A parent of -1 goes out as FF FF FF FF and reads back as -1 when taken as signed.
            U32(static_cast<uint32_t>(b.parent));
        }
        Count(mesh.objects.size(), mesh.objectCountOverride);
        for (const Object& o : mesh.objects) {
            String(o.name);
            Count(o.vertices.size(), o.vertexCountOverride);
            for (const Vertex& v : o.vertices) {
                Floats(v.position, 3);
                U32(static_cast<uint32_t>(v.influences.size()));
                Influences(v.influences);
                U32(static_cast<uint32_t>(v.normals.size()));
                for (const Normal& n : v.normals) {
                    Floats(n.direction, 3);
                    Influences(n.influences);
                }
                U32(static_cast<uint32_t>(v.sets.size()));
                for (const auto& set : v.sets) {
                    U32(static_cast<uint32_t>(set.size()));
                    for (const auto& uv : set) Floats(uv.data(), 2);
                }
            }
            U32(static_cast<uint32_t>(o.groups.size()));
            for (const Group& g : o.groups) {
                U32(static_cast<uint32_t>(g.material));
                Count(g.positions.size(), g.triangleCountOverride);
                Triples(g.positions);
                Triples(g.normals);
                Count(g.sets.size(), g.setCountOverride);
                for (const auto& set : g.sets) Triples(set);
            }
        }
    }
};

inline std::vector<uint8_t> Write(const Mesh& mesh) {
    Writer writer;
    writer.Write(mesh);
    return writer.bytes;
}

// A quad in the z = depth plane from (x0, y0) to (x1, y1): four vertices with normal
// (0, 0, -1) and one coordinate set, two triangles in one group of the given material.
inline Object Quad(const std::string& name, float x0, float y0, float x1, float y1, float depth, int32_t material) {
    Object object;
    object.name = name;
    const float corners[4][2] = {{x0, y0}, {x0, y1}, {x1, y0}, {x1, y1}};
    for (int i = 0; i < 4; ++i) {
        Vertex v = {{corners[i][0], corners[i][1], depth}, {}, {{{0.0f, 0.0f, -1.0f}, {}}}, {}};
        // Bit 1 of i picks x and u, bit 0 picks y and v, matching the order of corners: i = 2 is
        // (x1, y0) with coordinates (1, 0).
        v.sets.push_back({{{static_cast<float>(i & 2) / 2, static_cast<float>(i & 1)}}});
        object.vertices.push_back(v);
    }
    Group group;
    group.material = material;
    // Both triangles share the edge 1-2 and wind the same way.
    group.positions = {{0, 1, 2}, {2, 1, 3}};
    // Normal and coordinate indices count within the vertex's own lists, not across the object;
    // each vertex here has one of each, so all are 0.
    group.normals = {{0, 0, 0}, {0, 0, 0}};
    group.sets = {{{0, 0, 0}, {0, 0, 0}}};
    object.groups.push_back(group);
    return object;
}

} // namespace emd
