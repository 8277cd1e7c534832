// The .emd mesh reader: every field read back from meshes written by our writer, the
// corners shared or split, the buffer contents, the object capacity, and corrupt or
// truncated meshes refused with the model left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "render/EmdWriter.h"
#include "render/Model.h"

namespace {

// Two materials (an alpha one and a light-mapped one), two bones, a skinned triangle with
// two coordinate sets and the quad of the writer.
emd::Mesh FullMesh() {
    // The meshes here are kept small but uneven on purpose: different values per vertex, per
    // normal and per set, so that a field read from the wrong place shows up as a wrong number
    // instead of matching by chance.
    emd::Mesh mesh;
    emd::Material fence;
    fence.texture1 = "fence.tga";
    fence.tileU = 0;
    fence.tileV = 7;
    emd::Material road;
    road.texture1 = "rl01.jpg";
    road.texture2 = "rl01_light.jpg";
    mesh.materials = {fence, road};
    // The second number of a bone is its parent's index, and -1 marks a root. Two bones make 0 and
    // 1 the valid influence bones, which the corrupt cases step past.
    mesh.bones = {{"root", -1}, {"arm", 0}};

    emd::Object skinned;
    skinned.name = "skinned";
    for (int i = 0; i < 3; ++i) {
        const float f = static_cast<float>(i);
        // The position scales with the index, so vertex 2 is (2, 4, 6). The position has its own
        // influence, on bone 1 with weight 0.5, apart from the influences that each normal carries
        // below.
        emd::Vertex v = {{f, 2 * f, 3 * f}, {{1, 0.5f, {f, 1, 2}}}, {}, {}};
        v.normals.push_back({{0, 1, 0}, {{1, 0.25f, {0, 0, 1}}}});
        v.normals.push_back({{0, 0, 1}, {{0, 0.75f, {1, 0, 0}}}});
        // Set 0 holds two pairs and set 1 holds one, so the valid pair indices differ between
        // sets: 0 and 1 in the first, only 0 in the second.
        v.sets = {{{0.1f * f, 0.2f}, {0.3f, 0.4f}}, {{0.5f, 0.6f * f}}};
        skinned.vertices.push_back(v);
    }
    emd::Group tri;
    tri.material = 1;
    tri.positions = {{0, 1, 2}};
    // Normals and coordinates are indexed within the vertex that the corner names, not in a list
    // for the whole object. Corner 0 takes normal 1 of vertex 0, corner 1 takes normal 0 of vertex
    // 1.
    tri.normals = {{1, 0, 1}};
    tri.sets = {{{1, 0, 0}}, {{0, 0, 0}}};
    skinned.groups.push_back(tri);
    // The quad's last argument is its material, here 0, the alpha one, while the triangle uses
    // material 1. One mesh thus covers both values of the group's alpha flag.
    mesh.objects = {skinned, emd::Quad("quad", -1, -1, 1, 1, 0.5f, 0)};
    return mesh;
}

// Writes the mesh to bytes and reads them back. The bytes are freed on return while the tests go
// on using the model, so ReadMesh has to copy what it keeps and hold no pointer into the block.
bool Read(Model& model, const emd::Mesh& mesh) {
    const std::vector<uint8_t> bytes = emd::Write(mesh);
    return model.ReadMesh(bytes.data(), bytes.size());
}

TEST(ModelMesh, ReadsEveryFieldOfTheFile) {
    Model model;
    ASSERT_TRUE(Read(model, FullMesh()));

    ASSERT_EQ(2, model.materialCount);
    ASSERT_EQ(2u, model.materials.size());
    const ModelMaterial& fence = model.materials[0];
    EXPECT_STREQ("fence.tga", fence.texture1.name);
    EXPECT_STREQ("Texture\\", fence.texture1.folder);
    // The fence has no second texture: its name reads back empty, yet the folder is filled in as
    // for a named one.
    EXPECT_STREQ("", fence.texture2.name);
    EXPECT_STREQ("Texture\\", fence.texture2.folder);
    EXPECT_EQ(-1, fence.texture1.index);
    EXPECT_EQ(0u, fence.tileU);
    EXPECT_EQ(7u, fence.tileV);
    // FullMesh leaves the colours alone, so these numbers are the defaults of emd::Material.
    // Changing those defaults in the writer header breaks this test without any change to the
    // reader.
    EXPECT_FLOAT_EQ(0.1f, fence.material.Ambient.r);
    EXPECT_FLOAT_EQ(0.3f, fence.material.Ambient.b);
    EXPECT_FLOAT_EQ(0.4f, fence.material.Diffuse.r);
    EXPECT_FLOAT_EQ(0.9f, fence.material.Specular.b);
    EXPECT_EQ(1.0f, fence.material.Ambient.a);
    EXPECT_EQ(1.0f, fence.material.Diffuse.a);
    EXPECT_EQ(1.0f, fence.material.Specular.a);
    EXPECT_EQ(0.0f, fence.material.Emissive.r);
    EXPECT_EQ(50.0f, fence.material.Power); // the stored 12 is not used
    EXPECT_STREQ("rl01_light.jpg", model.materials[1].texture2.name);

    ASSERT_EQ(2, model.boneCount);
    EXPECT_STREQ("arm", model.bones[1].name);
    EXPECT_EQ(-1, model.bones[0].parent);
    EXPECT_EQ(0, model.bones[1].parent);

    ASSERT_EQ(2, model.objectCount);
    const ModelObject& skinned = model.objects[0];
    EXPECT_STREQ("skinned", skinned.name);
    ASSERT_EQ(3u, skinned.vertices.size());
    const ObjectVertex& v2 = skinned.vertices[2];
    EXPECT_EQ(D3DXVECTOR3(2, 4, 6), v2.position);
    ASSERT_EQ(1u, v2.influences.size());
    EXPECT_EQ(1, v2.influences[0].bone);
    EXPECT_EQ(0.5f, v2.influences[0].weight);
    EXPECT_EQ(D3DXVECTOR3(2, 1, 2), v2.influences[0].offset);
    ASSERT_EQ(2u, v2.normals.size());
    EXPECT_EQ(D3DXVECTOR3(0, 0, 1), v2.normals[1].normal);
    ASSERT_EQ(1u, v2.normals[1].influences.size());
    EXPECT_EQ(0, v2.normals[1].influences[0].bone);
    EXPECT_EQ(0.75f, v2.normals[1].influences[0].weight);
    EXPECT_EQ(D3DXVECTOR3(1, 0, 0), v2.normals[1].influences[0].offset);
    ASSERT_EQ(2u, v2.uvSets.size());
    ASSERT_EQ(2u, v2.uvSets[0].pairs.size());
    EXPECT_FLOAT_EQ(0.2f, v2.uvSets[0].pairs[0].u);
    // Set 1 stores 0.6 times the vertex index as v, so vertex 2 gives 1.2.
    EXPECT_FLOAT_EQ(1.2f, v2.uvSets[1].pairs[0].v);

    ASSERT_EQ(1u, skinned.groups.size());
    const FaceGroup& tri = skinned.groups[0];
    EXPECT_EQ(1, tri.material);
    EXPECT_EQ(1, tri.triangleCount);
    EXPECT_EQ(0, tri.alpha);
    EXPECT_EQ(2, tri.positionTriples[0].corner[2]);
    EXPECT_EQ(1, tri.normalTriples[0].corner[0]);
    ASSERT_EQ(2u, tri.uvTriples.size());
    EXPECT_EQ(1, tri.uvTriples[0].triples[0].corner[0]);
    // ReadMesh fills only the memory side. The index buffer here and the vertex buffer below are
    // still none after a successful read.
    EXPECT_TRUE(tri.indexBuffer.IsNone());
    EXPECT_EQ(3, skinned.outputVertexCount);
    EXPECT_TRUE(skinned.vertexBuffer.IsNone());

    // A corner is the normal index followed by the pair index in set 0 and in set 1. Vertex 0 is
    // used by one corner, with normal 1, pair 1 and pair 0, so its list has exactly one entry.
    const VertexCorner expected = {1, 1, 0};
    ASSERT_EQ(1u, skinned.vertices[0].corners.size());
    EXPECT_EQ(expected, skinned.vertices[0].corners[0]);

    EXPECT_EQ(1, model.objects[1].groups[0].alpha); // fence.tga
    // The quad's two triangles have six corners, but the two vertices on the shared edge use the
    // same normal and coordinates in both, which leaves four output vertices.
    EXPECT_EQ(4, model.objects[1].outputVertexCount);
}

TEST(ModelMesh, CornersAreSharedOnlyWhenNormalAndCoordinatesMatch) {
    emd::Mesh mesh;
    emd::Object quad = emd::Quad("quad", 0, 0, 1, 1, 0, -1);
    quad.vertices[1].normals.push_back({{1, 0, 0}, {}});
    // The triangles use vertices 0, 1, 2 and 2, 1, 3. Vertex 2 keeps normal 0 in both and is
    // shared, while vertex 1 asks for normal 0 and then normal 1 and is split.
    quad.groups[0].normals = {{0, 0, 0}, {0, 1, 0}}; // vertex 1 with another normal in the second triangle
    mesh.objects = {quad};
    Model model;
    ASSERT_TRUE(Read(model, mesh));
    const ModelObject& object = model.objects[0];
    EXPECT_EQ(1u, object.vertices[2].corners.size()); // shared by both triangles
    EXPECT_EQ(2u, object.vertices[1].corners.size());
    EXPECT_EQ(5, object.outputVertexCount);
    // A corner triple stores a position within the vertex's own corner list, not an output index.
    // The value 1 means the second corner of vertex 1.
    EXPECT_EQ(1, object.groups[0].cornerTriples[1].corner[1]);

    std::vector<ModelVertex> vertices(object.outputVertexCount);
    Model::WriteObjectVertices(model.objects[0], vertices.data());
    // Each entry is the sum of the corner counts before it: with counts 1, 2, 1, 1 the vertices
    // start at 0, 1, 3 and 4. An output index is that start plus the corner number, so the split
    // corner of vertex 1 becomes 1 + 1 = 2.
    EXPECT_EQ((std::vector<int>{0, 1, 3, 4}), model.objects[0].firstOutputVertex);
    std::vector<uint16_t> indices(6);
    Model::WriteGroupIndices(model.objects[0], object.groups[0], indices.data());
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 3, 3, 2, 4}), indices);
    EXPECT_EQ(1.0f, vertices[2].nx); // the second corner of vertex 1
}

TEST(ModelMesh, VertexRecordsCarryPositionNormalCoordinatesAndTangent) {
    Model model;
    ASSERT_TRUE(Read(model, FullMesh()));
    ModelObject& skinned = model.objects[0];
    // The caller supplies the storage, and it needs room for outputVertexCount records.
    std::vector<ModelVertex> out(skinned.outputVertexCount);
    Model::WriteObjectVertices(skinned, out.data());
    const ModelVertex& v = out[0]; // vertex 0: normal 1 (0, 0, 1), set 0 pair 1, set 1 pair 0
    EXPECT_EQ(0.0f, v.x);
    EXPECT_EQ(0xFFFFFFFFu, v.colour);
    EXPECT_FLOAT_EQ(0.3f, v.tu0);
    EXPECT_FLOAT_EQ(0.4f, v.tv0);
    EXPECT_FLOAT_EQ(0.5f, v.tu1);
    EXPECT_EQ(0.0f, v.tv1);
    EXPECT_EQ(1.0f, v.tx); // (0, 1, 1) x (0, 0, 1)
    EXPECT_EQ(0.0f, v.ty);
    EXPECT_EQ(0.0f, v.tz);
    const ModelVertex& w = out[1]; // vertex 1: normal 0 (0, 1, 0)
    EXPECT_EQ(2.0f, w.y);
    // The same product with this vertex's normal, (0, 1, 1) x (0, 1, 0), gives (-1, 0, 0). Two
    // different normals show that the tangent follows the normal of the corner and not only the
    // position.
    EXPECT_EQ(-1.0f, w.tx);
    EXPECT_EQ(0.0f, w.ty);
    EXPECT_EQ(0.0f, w.tz);
}

TEST(ModelMesh, OneCoordinateSetLeavesTheSecondPairZero) {
    emd::Mesh mesh;
    emd::Object quad = emd::Quad("quad", 0, 0, 1, 1, 0, -1);
    // The quad's vertices have one set, so the second list of the group refers to nothing. A group
    // may store more sets than a vertex has; the reverse is refused, as the corrupt cases show.
    quad.groups[0].sets.push_back({{0, 0, 0}, {0, 0, 0}}); // the group stores two sets
    mesh.objects = {quad};
    Model model;
    ASSERT_TRUE(Read(model, mesh));
    // The index -1 marks a missing second set, even though the group stored 0 there. Writing the
    // vertex then has to give zeros for the second pair instead of looking up a pair.
    EXPECT_EQ(-1, model.objects[0].vertices[3].corners[0].uv1Index);
    std::vector<ModelVertex> out(4);
    Model::WriteObjectVertices(model.objects[0], out.data());
    EXPECT_EQ(1.0f, out[3].tu0);
    EXPECT_EQ(1.0f, out[3].tv0);
    EXPECT_EQ(0.0f, out[3].tu1);
    EXPECT_EQ(0.0f, out[3].tv1);
}

TEST(ModelMesh, ObjectWithoutTrianglesHasNoOutputVertices) {
    emd::Mesh mesh;
    emd::Object quad = emd::Quad("bare", 0, 0, 1, 1, 0, -1);
    // An output vertex comes from a corner, and corners come from triangles. With no groups the
    // four vertices are still read, but none of them is output.
    quad.groups.clear();
    mesh.objects = {quad};
    Model model;
    ASSERT_TRUE(Read(model, mesh));
    EXPECT_EQ(0, model.objects[0].outputVertexCount);
}

TEST(ModelMesh, ObjectsPastTheCapacityAreNotRead) {
    emd::Mesh mesh;
    mesh.objects.resize(kMaxModelObjects);
    // A count above the capacity is not an error: the reader stops at kMaxModelObjects and
    // succeeds. The block holds exactly that many objects, so trying to read one more would run
    // into the end of the data.
    mesh.objectCountOverride = 10000;
    std::vector<uint8_t> bytes = emd::Write(mesh);
    bytes.resize(bytes.size() + 7, 0xEE); // the rest of the block is ignored
    Model model;
    ASSERT_TRUE(model.ReadMesh(bytes.data(), bytes.size()));
    EXPECT_EQ(kMaxModelObjects, model.objectCount);
    EXPECT_EQ(static_cast<size_t>(kMaxModelObjects), model.objects.size());
}

TEST(ModelMesh, AlphaMaterialIsNamedByTheLastCharacter) {
    const struct {
        const char* name;
        bool alpha;
    } cases[] = {{"fence.tga", true}, {"WINDOW.TGA", true}, {"glass.dds", true}, {"GLASS.DDS", true},
                 {"rl01.jpg", false}, {"wall.bmp", false},  {"begp01.ifl", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(c.alpha, IsAlphaTextureName(c.name)) << c.name;

    emd::Mesh mesh;
    emd::Material fence;
    fence.texture1 = "fence.tga";
    mesh.materials = {fence};
    // The mesh does have an alpha material, but the quad names -1, so the flag must not be taken
    // from material 0 by default.
    mesh.objects = {emd::Quad("none", 0, 0, 1, 1, 0, -1)};
    Model model;
    ASSERT_TRUE(Read(model, mesh));
    EXPECT_EQ(0, model.objects[0].groups[0].alpha); // no material is never alpha
}

TEST(ModelMesh, OutputVerticesAreLimitedTo16BitIndices) {
    // 1024 vertices of 64 normals each, every (vertex, normal) pair used by one corner: 65536
    // output vertices, one more with a last vertex added.
    constexpr uint32_t kVertices = 1024, kNormals = 64;
    for (uint32_t extra : {0u, 1u}) {
        emd::Object object;
        object.name = "grid";
        emd::Vertex v = {{0, 0, 0}, {}, {}, {}};
        // The normals are all equal in value. Corners are told apart by normal index, so equal
        // vectors under different indices still give separate output vertices.
        v.normals.resize(kNormals, emd::Normal{{0, 1, 0}, {}});
        object.vertices.resize(kVertices + extra, v);
        std::vector<std::pair<uint32_t, uint32_t>> corners;
        for (uint32_t p = 0; p < kVertices; ++p)
            for (uint32_t n = 0; n < kNormals; ++n) corners.push_back({p, n});
        // Triangles need a multiple of three corners: 65536 leaves a remainder of 1 and 65537 a
        // remainder of 2. The loop below fills up by repeating the last corner, which is shared
        // and so adds no output vertex.
        if (extra) corners.push_back({kVertices, 0});
        while (corners.size() % 3) corners.push_back(corners.back());
        emd::Group group;
        for (size_t i = 0; i < corners.size(); i += 3) {
            group.positions.push_back({corners[i].first, corners[i + 1].first, corners[i + 2].first});
            group.normals.push_back({corners[i].second, corners[i + 1].second, corners[i + 2].second});
        }
        object.groups = {group};
        emd::Mesh mesh;
        mesh.objects = {object};
        Model model;
        // 65536 output vertices use indices 0 to 65535, the whole range of uint16_t. One more
        // would need index 65536, which wraps to 0, so the mesh is refused as a whole.
        EXPECT_EQ(extra == 0, Read(model, mesh)) << extra;
        if (extra == 0) {
            EXPECT_EQ(kMaxModelOutputVertices, model.objects[0].outputVertexCount);
            std::vector<ModelVertex> vertices(kMaxModelOutputVertices);
            Model::WriteObjectVertices(model.objects[0], vertices.data());
            std::vector<uint16_t> indices(3 * group.positions.size());
            Model::WriteGroupIndices(model.objects[0], model.objects[0].groups[0], indices.data());
            EXPECT_EQ(65535, *std::max_element(indices.begin(), indices.end()));
        }
    }
}

TEST(ModelMesh, EveryTruncationFailsAndLeavesTheModelEmpty) {
    const std::vector<uint8_t> bytes = emd::Write(FullMesh());
    for (size_t length = 0; length < bytes.size(); ++length) {
        std::vector<uint8_t> head(bytes.begin(), bytes.begin() + length); // exact size for ASan
        // A new model for each length, so that a failed read cannot hide behind the state of an
        // earlier one. The ASSERT forms stop at the first bad length instead of reporting every
        // later one.
        Model model;
        ASSERT_FALSE(model.ReadMesh(head.data(), head.size())) << length;
        ASSERT_EQ(0, model.objectCount);
        ASSERT_EQ(0, model.materialCount);
        ASSERT_EQ(0, model.boneCount);
        ASSERT_TRUE(model.objects.empty() && model.materials.empty() && model.bones.empty());
    }
    Model model;
    EXPECT_TRUE(model.ReadMesh(bytes.data(), bytes.size()));
    EXPECT_FALSE(model.ReadMesh(nullptr, 0));
}

TEST(ModelMesh, CorruptMeshesAreRefused) {
    // Each case changes one thing in a valid mesh, mostly to the first value out of range: with
    // two materials -1 to 1 are valid, and with four vertices 0 to 3. The huge counts test the
    // size arithmetic: 0x40000000 times 4 is 2^32, which becomes 0 in 32 bits and would pass a
    // check against the bytes left.
    const struct {
        const char* what;
        std::function<void(emd::Mesh&)> corrupt;
    } cases[] = {
        {"magic", [](emd::Mesh& m) { m.magic[3] = 'x'; }},
        {"version", [](emd::Mesh& m) { m.version = 0x0200; }},
        {"material past the count", [](emd::Mesh& m) { m.objects[1].groups[0].material = 2; }},
        {"material below -1", [](emd::Mesh& m) { m.objects[1].groups[0].material = -2; }},
        {"position index", [](emd::Mesh& m) { m.objects[1].groups[0].positions[1][2] = 4; }},
        {"normal index", [](emd::Mesh& m) { m.objects[0].groups[0].normals[0][1] = 2; }},
        {"coordinate index", [](emd::Mesh& m) { m.objects[0].groups[0].sets[1][0][2] = 1; }},
        {"fewer stored sets than the vertex has", [](emd::Mesh& m) { m.objects[0].groups[0].sets.pop_back(); }},
        {"influence bone", [](emd::Mesh& m) { m.objects[0].vertices[1].influences[0].bone = 2; }},
        {"normal influence bone", [](emd::Mesh& m) { m.objects[0].vertices[1].normals[0].influences[0].bone = 9; }},
        {"texture name of 128", [](emd::Mesh& m) { m.materials[0].texture2 = std::string(128, 'n'); }},
        {"object name of 64", [](emd::Mesh& m) { m.objects[0].name = std::string(64, 'n'); }},
        {"bone name of 64", [](emd::Mesh& m) { m.bones[0].name = std::string(64, 'n'); }},
        {"65536 materials", [](emd::Mesh& m) { m.materialCountOverride = 65536; }},
        {"huge vertex count", [](emd::Mesh& m) { m.objects[1].vertexCountOverride = 0xFFFFFFFF; }},
        {"huge triangle count", [](emd::Mesh& m) { m.objects[1].groups[0].triangleCountOverride = 0x40000000; }},
        {"too many sets", [](emd::Mesh& m) {
             // The group is emptied first, so that no triangle or material can be the reason for
             // the refusal and only the set count is left.
             m.objects[1].groups[0] = emd::Group();
             m.objects[1].groups[0].setCountOverride = kMaxGroupCoordinateSets + 1;
         }},
        {"more objects than bytes", [](emd::Mesh& m) { m.objectCountOverride = 3; }},
    };
    for (const auto& c : cases) {
        // The mesh is built afresh for each case, so changes do not add up. FullMesh itself reads
        // without error, which ties a refusal to the one change made.
        emd::Mesh mesh = FullMesh();
        c.corrupt(mesh);
        Model model;
        EXPECT_FALSE(Read(model, mesh)) << c.what;
        EXPECT_EQ(0, model.objectCount) << c.what;
        EXPECT_EQ(0, model.materialCount) << c.what;
    }
    // The longest names that fit are read.
    emd::Mesh mesh = FullMesh();
    // These are the accepting side of the name cases above. An object name has kModelNameLength -
    // 1 characters at most, which leaves room for the terminating zero.
    mesh.materials[0].texture2 = std::string(kMaxModelTextureName, 't');
    mesh.objects[0].name = std::string(kModelNameLength - 1, 'o');
    Model model;
    ASSERT_TRUE(Read(model, mesh));
    EXPECT_EQ(static_cast<size_t>(kMaxModelTextureName), std::strlen(model.materials[0].texture2.name));
    EXPECT_EQ(static_cast<size_t>(kModelNameLength - 1), std::strlen(model.objects[0].name));
}

TEST(ModelMesh, CopiesAreDeep) {
    Model model;
    ASSERT_TRUE(Read(model, FullMesh()));
    Model copy;
    // Assignment to an existing model is tested, not construction from one. The changes are then
    // made to the source, in a nested vertex and in a name, and the copy must keep the old values.
    copy = model;
    model.objects[0].vertices[0].position.x = 99.0f;
    model.materials[0].texture1.name[0] = 'X';
    EXPECT_EQ(0.0f, copy.objects[0].vertices[0].position.x);
    EXPECT_STREQ("fence.tga", copy.materials[0].texture1.name);
    EXPECT_EQ(2, copy.objectCount);
}

} // namespace
