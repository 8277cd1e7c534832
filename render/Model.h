#pragma once
// One mesh read from a .emd file (materials, bones, objects with their face groups), its
// key-frame animations, and the placement and drawing state of Model::Render.
// The mesh reader and the placement math are platform-free; loading into device buffers,
// textures and drawing are the Windows side.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "d3dx/D3dxMath.h"
#include "render/RenderRecords.h"

struct IDirect3DDevice8;

constexpr int kMaxModelObjects = 9950;          // objects past these are not read
constexpr int kModelNameLength = 64;            // object and bone names, with the terminator
constexpr int kMaxModelTextureName = 127;       // texture names, without the terminator
constexpr int kMaxModelOutputVertices = 65536;  // 16-bit indices address one object's buffer
constexpr uint32_t kMaxModelMaterials = 65535;
constexpr uint32_t kMaxGroupCoordinateSets = 8; // far above the two sets a vertex can use
constexpr uint16_t kEmdVersion = 0x0300;
constexpr int kAxesVertexCount = 12;
constexpr uint16_t kEsaVersion = 0x0300;
extern const char kModelTextureFolder[];        // "Texture\"

struct BoneInfluence {
    int bone;
    float weight;
    D3DXVECTOR3 offset; // position relative to the bone; for a normal its direction
};

struct VertexNormal {
    D3DXVECTOR3 normal;
    D3DXVECTOR3 skinnedNormal;
    D3DXVECTOR3 tangent;
    std::vector<BoneInfluence> influences;
};

struct UvPair {
    float u, v;
};

struct UvChannel {
    std::vector<UvPair> pairs;
};

struct IndexTriple {
    int corner[3];
};

struct TripleList {
    std::vector<IndexTriple> triples;
};

// One distinct combination of normal and coordinates used at a vertex: one ModelVertex.
struct VertexCorner {
    int normalIndex;
    int uv0Index; // -1 = none
    int uv1Index; // -1 = none

    bool operator==(const VertexCorner& o) const {
        return normalIndex == o.normalIndex && uv0Index == o.uv0Index && uv1Index == o.uv1Index;
    }
};

struct ObjectVertex {
    D3DXVECTOR3 position;
    std::vector<BoneInfluence> influences;
    std::vector<VertexNormal> normals;
    std::vector<UvChannel> uvSets;
    std::vector<VertexCorner> corners;
};

struct FaceGroup {
    int triangleCount = 0;
    std::vector<IndexTriple> positionTriples;
    std::vector<IndexTriple> normalTriples;
    std::vector<TripleList> uvTriples;
    ResourceHandle indexBuffer;
    std::vector<IndexTriple> cornerTriples;
    uint8_t alpha = 0;
    int material = -1;
};

struct ModelObject {
    char name[kModelNameLength] = {};
    std::vector<ObjectVertex> vertices;
    std::vector<FaceGroup> groups;
    int outputVertexCount = 0;
    std::vector<int> firstOutputVertex;
    ResourceHandle vertexBuffer;
    float radius = 0.0f;
    D3DXVECTOR3 max = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    D3DXVECTOR3 min = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    D3DXVECTOR3 centre = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
};

struct ModelMaterial {
    TextureRef texture1;
    TextureRef texture2; // light map; empty name = none
    uint32_t tileU = 0;  // 0: mirror, else wrap
    uint32_t tileV = 0;
    D3DMATERIAL8 material = {};
};

struct ModelBone {
    char name[kModelNameLength] = {};
    int parent = -1;
    D3DXMATRIX transform;
};

struct PositionKey {
    int time;
    D3DXVECTOR3 position;
};

struct RotationKey {
    int time;
    D3DXQUATERNION rotation;
};

struct BoneTrack {
    int positionKeyCount = 0;
    std::vector<PositionKey> positionKeys;
    int rotationKeyCount = 0;
    std::vector<RotationKey> rotationKeys;
};

struct ModelAnimation {
    std::vector<BoneTrack> tracks;
    int length = 0;
    int keyStep = 0;
};

// Nothing fills it; it is only built, copied and destroyed with the model.
struct ModelExtraList {
    std::vector<int> items;
};

class Model {
public:
    Model();

    // Reads a mesh: from the block (size bytes, owned by the call and released with free()
    // before it returns, whatever the outcome) or, with a NULL block, from the file at path.
    // 0, or E_FAIL for a missing file, a wrong header or a corrupt or truncated mesh; a
    // failed load leaves the model empty. Windows only (it builds the device buffers).
    HRESULT Load(const char* path, void* buffer, size_t size);
    // Loads both textures of every material from the media archive. Windows only.
    void LoadTextures();
    // Draws the opaque, then the alpha face groups of every visible object. Windows only.
    void Render(IDirect3DDevice8* device);
    void BuildAxesGizmo();
    // Debug lines along every output vertex's normal, and their drawing. Windows only.
    void BuildNormalLines();
    void DrawNormalLines(IDirect3DDevice8* device);

    // Platform-free half of Load: parses the .emd bytes (header included) into materials,
    // bones and objects with their corners and output-vertex counts. On failure nothing changes.
    bool ReadMesh(const void* data, size_t size);
    // The object's vertex-buffer contents (outputVertexCount records); fills firstOutputVertex.
    static void WriteObjectVertices(ModelObject& object, ModelVertex* out);
    // The group's 16-bit indices (3 x triangleCount), after WriteObjectVertices.
    static void WriteGroupIndices(const ModelObject& object, const FaceGroup& group, uint16_t* out);
    // Empties objects, materials and bones.
    void ClearMesh();

    void SetPosition(float x, float y, float z);
    void SetRotation(float ax, float ay, float az);
    void SetRotationMatrix(D3DXMATRIX m);
    void SetScale(float x, float y, float z);
    float FitHeight(float h);
    float FitWidth(float w);
    float FitDepth(float d);
    void Move(float dx, float dy, float dz);
    void RotateX(float degrees);
    void RotateY(float degrees);
    void RotateZ(float degrees);
    void ComputeBounds();
    void UpdateScaleMatrix();
    void UpdateRotationMatrix();
    void UpdateWorldMatrix();
    // The 8 corners of each object's world-space box, 8 per object below objectCount.
    void ComputeWorldBoxes(D3DXVECTOR3* out) const;
    // The culling test of one object against g_FrustumPlanes.
    bool ObjectInView(int objectIndex) const;
    void Reset();
    void Release();

    // Reads one .esa animation (a track per bone of the mesh) and appends it: from the block
    // (size bytes, owned by the call and released with free() before it returns, whatever the
    // outcome) or, with a NULL block, from the file at path. 0, or E_FAIL for a missing file,
    // a wrong header or a truncated file; a failed load appends nothing.
    HRESULT LoadAnimation(const char* path, void* buffer, size_t size);
    // Platform-free half of LoadAnimation: parses the .esa bytes and appends the animation,
    // resetting animTime to 0. False leaves the model as it was.
    bool ReadAnimation(const void* data, size_t size);
    // Times are milliseconds; both wrap the time into the current animation (a time equal
    // to its length stays; an animation of length 0 or less holds the time at 0) and mark
    // the skin dirty on a model with bones and animations.
    void SetAnimTime(float t);
    void AdvanceAnimTime(float dt);
    float GetAnimLength() const;
    float GetAnimKeyStep() const;
    void SelectAnimation(int i);
    float GetAnimLengthAt(int i) const;
    float GetAnimKeyStepAt(int i) const;
    // Samples every bone at animTime and rewrites every object's vertex buffer from the bone
    // influences; clears skinDirty. Windows only (it locks the buffers).
    void UpdateSkin();
    // Platform-free halves of UpdateSkin: each bone's transform at animTime, then one object's
    // skinned ModelVertex records written over its buffer contents (outputVertexCount records).
    void SampleBones();
    void SkinObject(ModelObject& object, ModelVertex* out);

    // Hooks of the map editor; they do nothing.
    void VisitObjects();
    void EmptyHook();
    void EmptyHookWithArg(int argument);
    void SpareHook();
    void SpareHookOther();
    void SpareHookWithArg(int argument);

    int objectCount;
    std::vector<ModelObject> objects;
    uint16_t materialCount;
    std::vector<ModelMaterial> materials;
    int extraCount;
    ModelExtraList extras;
    int boneCount;
    std::vector<ModelBone> bones;
    int animationCount;
    std::vector<ModelAnimation> animations;
    int currentAnimation;
    float animTime;
    uint8_t skinDirty;
    D3DXVECTOR3 position;
    D3DXVECTOR3 eulerAngles;
    D3DXMATRIX rotation;
    D3DXMATRIX scaleMatrix;
    D3DXMATRIX world;
    D3DXVECTOR3* cornerBoxes; // caller-owned, 8 per object; used when cullTransformedBox is 0
    int alphaRef;
    uint8_t showAxes;
    int selectedAxis;         // 0 none, 1 x, 2 y, 3 z
    ResourceHandle axesBuffer;
    uint16_t trianglesDrawn;  // of the last Render, wrapping at 65536
    uint8_t eulerOrder;       // 0..5: XYZ, XZY, YXZ, YZX, ZXY, ZYX
    uint8_t frustumCulling;
    uint8_t blendInOpaquePass;
    uint8_t secondStage;
    DWORD vertexShader;
    float scaledHalfExtents[6];
    D3DXVECTOR3 boxMax;
    D3DXVECTOR3 boxMin;
    D3DXVECTOR3 scale;
    float scaleRatio;
    uint8_t texturesOn;
    uint8_t cullTransformedBox;
    int normalLineCount;
    ResourceHandle normalLineBuffer;

private:
    float FitAxis(float wanted, float extent);
    // The corners of the object's box transformed by world, as an axis-aligned box's 8 corners.
    void TransformedObjectCorners(const ModelObject& object, D3DXVECTOR3* corners) const;
};

// True when a texture name marks alpha material (last character a, A, s or S).
bool IsAlphaTextureName(const char* name);
