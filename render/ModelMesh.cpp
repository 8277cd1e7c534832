// The .emd mesh reader and the contents of the device buffers it leads to. Every count is
// checked against the bytes left and every index against what it names, so a corrupt or
// truncated mesh fails cleanly instead of reading or writing out of bounds.
#include <cstring>

#include "base/ByteCursor.h"
#include "render/Model.h"

const char kModelTextureFolder[] = "Texture\\";

namespace {

// Smallest file sizes of the records, so a count can be refused before it is trusted.
constexpr size_t kMaterialBytes = 9 * 4 + 4 + 4 + 4 + 1 + 1;
// An empty string still stores its terminator, hence the 1; the 4 is the parent index.
constexpr size_t kBoneBytes = 1 + 4;
constexpr size_t kObjectBytes = 1 + 4 + 4;
constexpr size_t kInfluenceBytes = 4 + 4 + 12;
// Position, then the three counts for influences, normals and UV sets: a vertex with none of them
// takes 24 bytes.
constexpr size_t kVertexBytes = 12 + 4 + 4 + 4;
constexpr size_t kUvSetBytes = 4;
constexpr size_t kUvPairBytes = 8;
constexpr size_t kGroupBytes = 4 + 4 + 4;
constexpr size_t kTripleBytes = 12;

// Readers may take several values before looking at in.failed, so a value must not be used as an
// index until it has been tested. ReadMesh fills materialCount and boneCount as soon as those
// sections are read, because ReadGroup and ReadInfluences check against them.
struct MeshReader {
    ByteCursor in;
    uint16_t materialCount = 0;
    int boneCount = 0;

    float ReadFloat() {
        const uint32_t bits = in.ReadLittleEndian32();
        float value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    D3DXVECTOR3 ReadVector() {
        // x and y are read in statements of their own because C++ does not fix the order in which
        // arguments are evaluated; three reads inside the call could swap the components.
        const float x = ReadFloat();
        const float y = ReadFloat();
        return D3DXVECTOR3(x, y, ReadFloat());
    }
    // A count whose elements of at least elementBytes each fit in the bytes left.
    bool ReadCount(uint32_t* count, size_t elementBytes) {
        *count = in.ReadLittleEndian32();
        // Dividing avoids the overflow that count * elementBytes could have. With 100 bytes left
        // and 24 per element, 4 passes and 5 fails. An element size of 0 leaves the count for the
        // caller to limit.
        if (elementBytes != 0 && *count > in.Remaining() / elementBytes) in.failed = true;
        return !in.failed;
    }
    // A NUL-terminated string that fits in capacity bytes with its terminator.
    bool ReadString(char* out, size_t capacity) {
        // The search stops at the end of the file or of the output, whichever is nearer, so an
        // unterminated name fails before anything is copied.
        const size_t window = in.Remaining() < capacity ? in.Remaining() : capacity;
        const uint8_t* start = in.data + in.position;
        const void* end = std::memchr(start, 0, window);
        if (!end) {
            in.failed = true;
            return false;
        }
        const size_t length = static_cast<const uint8_t*>(end) - start;
        std::memcpy(out, start, length + 1);
        in.Skip(length + 1);
        return true;
    }
    D3DCOLORVALUE ReadColour() {
        const D3DXVECTOR3 rgb = ReadVector();
        return D3DCOLORVALUE{rgb.x, rgb.y, rgb.z, 1.0f};
    }
    // Allocates before reading, so count must already have passed ReadCount. The indices are
    // stored as they come, negative ones included, and are checked in CollectCorners and
    // FindOrAddCorner.
    bool ReadTriples(std::vector<IndexTriple>* out, uint32_t count) {
        out->resize(count);
        for (IndexTriple& triple : *out)
            for (int& index : triple.corner) index = static_cast<int>(in.ReadLittleEndian32());
        return !in.failed;
    }

    bool ReadMaterial(ModelMaterial* material);
    bool ReadBone(ModelBone* bone);
    bool ReadInfluences(std::vector<BoneInfluence>* out, uint32_t count);
    bool ReadVertex(ObjectVertex* vertex);
    bool ReadGroup(FaceGroup* group, const std::vector<ModelMaterial>& materials);
    bool ReadObject(ModelObject* object, const std::vector<ModelMaterial>& materials);
};

bool MeshReader::ReadMaterial(ModelMaterial* material) {
    material->material.Ambient = ReadColour();
    material->material.Diffuse = ReadColour();
    material->material.Specular = ReadColour();
    ReadFloat(); // the stored power is not used
    material->material.Power = 50.0f;
    material->tileU = in.ReadLittleEndian32();
    material->tileV = in.ReadLittleEndian32();
    if (!ReadString(material->texture1.name, kMaxModelTextureName + 1)) return false;
    if (!ReadString(material->texture2.name, kMaxModelTextureName + 1)) return false;
    std::strcpy(material->texture1.folder, kModelTextureFolder);
    std::strcpy(material->texture2.folder, kModelTextureFolder);
    return !in.failed;
}

bool MeshReader::ReadBone(ModelBone* bone) {
    if (!ReadString(bone->name, kModelNameLength)) return false;
    bone->parent = static_cast<int32_t>(in.ReadLittleEndian32());
    D3DXMatrixIdentity(&bone->transform);
    return !in.failed;
}

bool MeshReader::ReadInfluences(std::vector<BoneInfluence>* out, uint32_t count) {
    out->resize(count);
    for (BoneInfluence& influence : *out) {
        const uint32_t bone = in.ReadLittleEndian32();
        influence.weight = ReadFloat();
        influence.offset = ReadVector();
        // Compared unsigned, so a stored -1 becomes 4294967295 and is refused. With no bones, any
        // influence fails.
        if (bone >= static_cast<uint32_t>(boneCount)) in.failed = true;
        if (in.failed) return false;
        influence.bone = static_cast<int>(bone);
    }
    return true;
}

// Normals carry no influence count of their own: each has as many influences as the vertex.
bool MeshReader::ReadVertex(ObjectVertex* vertex) {
    vertex->position = ReadVector();
    uint32_t influenceCount;
    if (!ReadCount(&influenceCount, kInfluenceBytes)) return false;
    if (!ReadInfluences(&vertex->influences, influenceCount)) return false;

    uint32_t normalCount;
    // A normal with 2 influences takes 12 + 2 * 20 = 52 bytes. The product cannot overflow, since
    // influenceCount has just been checked against the bytes left.
    if (!ReadCount(&normalCount, 12 + influenceCount * kInfluenceBytes)) return false;
    vertex->normals.resize(normalCount);
    for (VertexNormal& normal : vertex->normals) {
        normal.normal = ReadVector();
        normal.skinnedNormal = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        normal.tangent = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        if (!ReadInfluences(&normal.influences, influenceCount)) return false;
    }

    uint32_t setCount;
    if (!ReadCount(&setCount, kUvSetBytes)) return false;
    vertex->uvSets.resize(setCount);
    for (UvChannel& set : vertex->uvSets) {
        uint32_t pairCount;
        if (!ReadCount(&pairCount, kUvPairBytes)) return false;
        set.pairs.resize(pairCount);
        for (UvPair& pair : set.pairs) {
            pair.u = ReadFloat();
            pair.v = ReadFloat();
        }
    }
    return !in.failed;
}

bool MeshReader::ReadGroup(FaceGroup* group, const std::vector<ModelMaterial>& materials) {
    const int32_t material = static_cast<int32_t>(in.ReadLittleEndian32());
    // -1 is the valid "no material". A bad index only sets the flag here; the ReadCount below then
    // returns false, before materials is indexed.
    if (material < -1 || material >= static_cast<int32_t>(materialCount)) in.failed = true;
    uint32_t triangleCount;
    // Each triangle needs a position triple and a normal triple, 24 bytes together.
    if (!ReadCount(&triangleCount, 2 * kTripleBytes)) return false;
    group->material = material;
    group->triangleCount = static_cast<int>(triangleCount);
    group->alpha = material != -1 && IsAlphaTextureName(materials[material].texture1.name);
    if (!ReadTriples(&group->positionTriples, triangleCount)) return false;
    if (!ReadTriples(&group->normalTriples, triangleCount)) return false;

    uint32_t setCount;
    // With no triangles a set takes 0 bytes and ReadCount lets any count through, so the fixed
    // limit below is what bounds the resize.
    if (!ReadCount(&setCount, triangleCount * kTripleBytes)) return false;
    if (setCount > kMaxGroupCoordinateSets) return false;
    group->uvTriples.resize(setCount);
    for (TripleList& set : group->uvTriples)
        if (!ReadTriples(&set.triples, triangleCount)) return false;
    return true;
}

// Index of the corner in the vertex's list, appended when new; -1 when an index of the
// face names nothing at that vertex.
int FindOrAddCorner(ObjectVertex& vertex, const FaceGroup& group, int triangle, int c) {
    // A position shared by faces with different normals or texture coordinates needs one output
    // vertex per distinct combination. Only the first two UV sets take part; an index of -1
    // records that the vertex has no such set, and WriteObjectVertices writes 0, 0 for it.
    VertexCorner corner;
    corner.normalIndex = group.normalTriples[triangle].corner[c];
    corner.uv0Index = -1;
    corner.uv1Index = -1;
    if (corner.normalIndex < 0 || corner.normalIndex >= static_cast<int>(vertex.normals.size())) return -1;
    int* uvIndex[2] = {&corner.uv0Index, &corner.uv1Index};
    for (size_t set = 0; set < 2 && set < vertex.uvSets.size(); ++set) {
        if (set >= group.uvTriples.size()) return -1;
        const int index = group.uvTriples[set].triples[triangle].corner[c];
        if (index < 0 || index >= static_cast<int>(vertex.uvSets[set].pairs.size())) return -1;
        *uvIndex[set] = index;
    }
    for (size_t i = 0; i < vertex.corners.size(); ++i)
        if (vertex.corners[i] == corner) return static_cast<int>(i);
    vertex.corners.push_back(corner);
    return static_cast<int>(vertex.corners.size()) - 1;
}

// Turns separately indexed positions, normals and coordinates into the single index the device
// needs. A cube with 8 positions, a different normal per face and one UV per face corner has 36
// triangle corners but 3 distinct combinations per position, so outputVertexCount becomes 24.
bool CollectCorners(ModelObject* object) {
    const int vertexCount = static_cast<int>(object->vertices.size());
    long long outputCount = 0;
    for (FaceGroup& group : object->groups) {
        group.cornerTriples.resize(group.triangleCount);
        for (int t = 0; t < group.triangleCount; ++t) {
            for (int c = 0; c < 3; ++c) {
                const int p = group.positionTriples[t].corner[c];
                if (p < 0 || p >= vertexCount) return false;
                ObjectVertex& vertex = object->vertices[p];
                const size_t before = vertex.corners.size();
                const int corner = FindOrAddCorner(vertex, group, t, c);
                if (corner < 0) return false;
                outputCount += static_cast<long long>(vertex.corners.size() - before);
                if (outputCount > kMaxModelOutputVertices) return false;
                group.cornerTriples[t].corner[c] = corner;
            }
        }
    }
    object->outputVertexCount = static_cast<int>(outputCount);
    return true;
}

bool MeshReader::ReadObject(ModelObject* object, const std::vector<ModelMaterial>& materials) {
    if (!ReadString(object->name, kModelNameLength)) return false;
    uint32_t vertexCount;
    if (!ReadCount(&vertexCount, kVertexBytes)) return false;
    object->vertices.resize(vertexCount);
    for (ObjectVertex& vertex : object->vertices)
        if (!ReadVertex(&vertex)) return false;
    uint32_t groupCount;
    if (!ReadCount(&groupCount, kGroupBytes)) return false;
    object->groups.resize(groupCount);
    for (FaceGroup& group : object->groups)
        if (!ReadGroup(&group, materials)) return false;
    // Groups index the vertices' normals and UV pairs, so corners can be collected only once both
    // are read.
    return CollectCorners(object);
}

} // namespace

// Looks at the last character of the whole name, extension included: wall.tga counts as alpha and
// wall.bmp does not.
bool IsAlphaTextureName(const char* name) {
    const size_t length = std::strlen(name);
    if (length == 0) return false;
    const char last = name[length - 1];
    return last == 'a' || last == 'A' || last == 's' || last == 'S';
}

// Everything is read into local vectors and swapped in at the end, so a mesh refused halfway
// leaves the model's own vectors and their counts as they were. The sections must be read in this
// order, as objects refer to materials and bones.
bool Model::ReadMesh(const void* data, size_t size) {
    MeshReader reader;
    reader.in = ByteCursor(data, size);
    ByteCursor& in = reader.in;
    const uint8_t* magic = in.Take(4);
    // Four bytes are compared, so the terminator after emd must be in the file too.
    if (!magic || std::memcmp(magic, "emd", 4) != 0) return false;
    if (in.ReadLittleEndian16() != kEmdVersion) return false;

    uint32_t count;
    if (!reader.ReadCount(&count, kMaterialBytes) || count > kMaxModelMaterials) return false;
    std::vector<ModelMaterial> newMaterials(count);
    for (ModelMaterial& material : newMaterials)
        if (!reader.ReadMaterial(&material)) return false;
    reader.materialCount = static_cast<uint16_t>(count);

    if (!reader.ReadCount(&count, kBoneBytes)) return false;
    std::vector<ModelBone> newBones(count);
    for (ModelBone& bone : newBones)
        if (!reader.ReadBone(&bone)) return false;
    reader.boneCount = static_cast<int>(count);

    // Objects past the capacity are not read, so only the kept ones must fit.
    count = in.ReadLittleEndian32();
    if (count > static_cast<uint32_t>(kMaxModelObjects)) count = kMaxModelObjects;
    if (in.failed || count > in.Remaining() / kObjectBytes) return false;
    std::vector<ModelObject> newObjects(count);
    for (ModelObject& object : newObjects)
        if (!reader.ReadObject(&object, newMaterials)) return false;

    materialCount = reader.materialCount;
    materials.swap(newMaterials);
    boneCount = reader.boneCount;
    bones.swap(newBones);
    objectCount = static_cast<int>(newObjects.size());
    objects.swap(newObjects);
    return true;
}

// Output vertices are grouped by position. If three positions have 2, 1 and 3 corners,
// firstOutputVertex becomes 0, 2, 3 and 6 vertices are written. out needs room for
// outputVertexCount of them, and WriteGroupIndices relies on these starts.
void Model::WriteObjectVertices(ModelObject& object, ModelVertex* out) {
    object.firstOutputVertex.clear();
    int r = 0;
    for (const ObjectVertex& vertex : object.vertices) {
        object.firstOutputVertex.push_back(r);
        for (const VertexCorner& corner : vertex.corners) {
            const D3DXVECTOR3& n = vertex.normals[corner.normalIndex].normal;
            ModelVertex& v = out[r++];
            v.x = vertex.position.x;
            v.y = vertex.position.y;
            v.z = vertex.position.z;
            v.nx = n.x;
            v.ny = n.y;
            v.nz = n.z;
            v.colour = 0xFFFFFFFF;
            const UvPair none = {0.0f, 0.0f};
            const UvPair uv0 = corner.uv0Index < 0 ? none : vertex.uvSets[0].pairs[corner.uv0Index];
            const UvPair uv1 = corner.uv1Index < 0 ? none : vertex.uvSets[1].pairs[corner.uv1Index];
            v.tu0 = uv0.u;
            v.tv0 = uv0.v;
            v.tu1 = uv1.u;
            v.tv1 = uv1.v;
            // (0, 1, 1) x normal
            v.tx = n.z - n.y;
            // As a cross product the tangent is perpendicular to the normal; it is not normalised.
            // A normal of (0, 0, 1) gives (1, 0, 0).
            v.ty = n.x;
            v.tz = -n.x;
        }
    }
}

void Model::WriteGroupIndices(const ModelObject& object, const FaceGroup& group, uint16_t* out) {
    for (int t = 0; t < group.triangleCount; ++t)
        for (int c = 0; c < 3; ++c) {
            // Start of the position's run plus the corner's place in it: with a start of 2 and
            // corner 1 the index is 3.
            const int p = group.positionTriples[t].corner[c];
            *out++ = static_cast<uint16_t>(object.firstOutputVertex[p] + group.cornerTriples[t].corner[c]);
        }
}

// Counts are cleared with their vectors, since loops such as Render's run to objectCount and index
// objects directly.
void Model::ClearMesh() {
    objects.clear();
    objectCount = 0;
    materials.clear();
    materialCount = 0;
    bones.clear();
    boneCount = 0;
}
