// Placement, bounds and culling of a model: every setter keeps world = scaleMatrix x rotation
// with the position in its translation row, so drawing only reads it.
#include <cmath>

#include "render/Model.h"
#include "render/RenderMath.h"

Model::Model()
    : objectCount(0), materialCount(0), extraCount(0), boneCount(0), animationCount(0), currentAnimation(0),
      animTime(0.0f), skinDirty(0), position(0.0f, 0.0f, 0.0f), eulerAngles(0.0f, 0.0f, 0.0f),
      cornerBoxes(nullptr), alphaRef(0), showAxes(0), selectedAxis(0), trianglesDrawn(0), eulerOrder(0),
      frustumCulling(1), blendInOpaquePass(0), secondStage(1), vertexShader(0), scaledHalfExtents{},
      boxMax(0.0f, 0.0f, 0.0f), boxMin(0.0f, 0.0f, 0.0f), scale(1.0f, 1.0f, 1.0f), scaleRatio(1.0f),
      texturesOn(1), cullTransformedBox(1), normalLineCount(0) {
    // The default D3DXMATRIX constructor leaves the elements unset, so without these a model moved
    // or drawn before Load would use undefined values.
    D3DXMatrixIdentity(&rotation);
    D3DXMatrixIdentity(&scaleMatrix);
    D3DXMatrixIdentity(&world);
}

namespace {

D3DXMATRIX RowMatrix(float r11, float r12, float r13, float r21, float r22, float r23, float r31, float r32,
                     float r33) {
    return D3DXMATRIX(r11, r12, r13, 0.0f, r21, r22, r23, 0.0f, r31, r32, r33, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
}

// Row vector times matrix, with the translation in the fourth row. There is no division by w, so m
// must be affine, as world is.
D3DXVECTOR3 TransformPoint(const D3DXVECTOR3& p, const D3DXMATRIX& m) {
    return D3DXVECTOR3(p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41,
                       p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
                       p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43);
}

// The 8 corners of a box in the order cornerBoxes expects.
void BoxCorners(const D3DXVECTOR3& max, const D3DXVECTOR3& min, D3DXVECTOR3* out) {
    out[0] = max;
    out[1] = min;
    out[2] = D3DXVECTOR3(min.x, max.y, max.z);
    out[3] = D3DXVECTOR3(max.x, min.y, max.z);
    out[4] = D3DXVECTOR3(max.x, max.y, min.z);
    out[5] = D3DXVECTOR3(max.x, min.y, min.z);
    out[6] = D3DXVECTOR3(min.x, max.y, min.z);
    out[7] = D3DXVECTOR3(min.x, min.y, max.z);
}

void GrowBox(const D3DXVECTOR3& p, D3DXVECTOR3* max, D3DXVECTOR3* min) {
    max->x = std::fmax(max->x, p.x);
    max->y = std::fmax(max->y, p.y);
    max->z = std::fmax(max->z, p.z);
    min->x = std::fmin(min->x, p.x);
    min->y = std::fmin(min->y, p.y);
    min->z = std::fmin(min->z, p.z);
}

// The rotation by degrees in the D3DX convention (the sines' signs opposite the Euler table).
D3DXMATRIX AxisRotation(int axis, float degrees) {
    // With row vectors, 90 degrees about Z takes (1, 0, 0) to (0, 1, 0); the table in
    // UpdateRotationMatrix takes it to (0, -1, 0).
    const float c = std::cos(degrees * kDegreesToRadians);
    const float s = std::sin(degrees * kDegreesToRadians);
    if (axis == 0) return RowMatrix(1, 0, 0, 0, c, s, 0, -s, c);
    if (axis == 1) return RowMatrix(c, 0, -s, 0, 1, 0, s, 0, c);
    return RowMatrix(c, s, 0, -s, c, 0, 0, 0, 1);
}

} // namespace

// scaleMatrix moves the box centre to the origin before the rotation, so the model turns about its
// centre and position is where that centre ends up. Call it after any change to the scale,
// rotation or position; otherwise drawing and culling keep using the old matrix.
void Model::UpdateWorldMatrix() {
    MatrixMultiply(&world, &scaleMatrix, &rotation);
    world._41 += position.x;
    world._42 += position.y;
    world._43 += position.z;
}

void Model::SetPosition(float x, float y, float z) {
    position = D3DXVECTOR3(x, y, z);
    UpdateWorldMatrix();
}

void Model::Move(float dx, float dy, float dz) {
    position += D3DXVECTOR3(dx, dy, dz);
    UpdateWorldMatrix();
}

void Model::SetRotation(float ax, float ay, float az) {
    eulerAngles = D3DXVECTOR3(ax, ay, az);
    UpdateRotationMatrix();
    UpdateWorldMatrix();
}

// m is a copy, so clearing its translation leaves the caller's matrix alone; a translation left in
// would add to position. eulerAngles is not updated, so a later SetRotation replaces this rotation
// entirely.
void Model::SetRotationMatrix(D3DXMATRIX m) {
    m._41 = 0.0f;
    m._42 = 0.0f;
    m._43 = 0.0f;
    rotation = m;
    UpdateWorldMatrix();
}

// Multiplied on the right, the turn comes after the existing rotation, about the fixed axes rather
// than the model's own. Repeated calls add up, and eulerAngles does not follow them.
void Model::RotateX(float degrees) {
    const D3DXMATRIX r = AxisRotation(0, degrees);
    MatrixMultiply(&rotation, &rotation, &r);
    UpdateWorldMatrix();
}

void Model::RotateY(float degrees) {
    const D3DXMATRIX r = AxisRotation(1, degrees);
    MatrixMultiply(&rotation, &rotation, &r);
    UpdateWorldMatrix();
}

void Model::RotateZ(float degrees) {
    const D3DXMATRIX r = AxisRotation(2, degrees);
    MatrixMultiply(&rotation, &rotation, &r);
    UpdateWorldMatrix();
}

void Model::UpdateRotationMatrix() {
    // An order outside the table leaves the rotation as it was.
    if (eulerOrder > 5) return;
    const float cx = std::cos(eulerAngles.x * kDegreesToRadians), sx = std::sin(eulerAngles.x * kDegreesToRadians);
    const float cy = std::cos(eulerAngles.y * kDegreesToRadians), sy = std::sin(eulerAngles.y * kDegreesToRadians);
    const float cz = std::cos(eulerAngles.z * kDegreesToRadians), sz = std::sin(eulerAngles.z * kDegreesToRadians);
    const D3DXMATRIX axes[3] = {RowMatrix(1, 0, 0, 0, cx, -sx, 0, sx, cx), RowMatrix(cy, 0, sy, 0, 1, 0, -sy, 0, cy),
                                RowMatrix(cz, -sz, 0, sz, cz, 0, 0, 0, 1)};
    // Per order, the axes multiplied first to last (0 = X, 1 = Y, 2 = Z).
    static const int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    const int* order = kOrders[eulerOrder];
    MatrixMultiply(&rotation, &axes[order[0]], &axes[order[1]]);
    // eulerOrder 3 picks 1, 2, 0: Y, then Z, then X.
    MatrixMultiply(&rotation, &rotation, &axes[order[2]]);
}

// Needs the current box, and UpdateWorldMatrix afterwards. A box from x = 2 to 6 with scale 3 has
// half extent 2 and centre 4, so _41 is -12; its edge at 6 becomes 18 - 12 = 6, which is also
// scaledHalfExtents[0].
void Model::UpdateScaleMatrix() {
    const D3DXVECTOR3 h = (boxMax - boxMin) * 0.5f;
    const D3DXVECTOR3 centre = boxMin + h;
    scaleMatrix._11 = scale.x;
    scaleMatrix._22 = scale.y;
    scaleMatrix._33 = scale.z;
    scaleMatrix._41 = -centre.x * scale.x;
    scaleMatrix._42 = -centre.y * scale.y;
    scaleMatrix._43 = -centre.z * scale.z;
    const float scaled[3] = {h.x * scale.x, h.y * scale.y, h.z * scale.z};
    for (int i = 0; i < 3; ++i) {
        scaledHalfExtents[i] = scaled[i];
        scaledHalfExtents[i + 3] = -scaled[i];
    }
    // Compares the box diagonals: half extents 3, 4, 0 give 5, and with scale 2 on all axes 10, so
    // the ratio is 2.
    const float unscaledDiagonal = std::sqrt(h.x * h.x + h.y * h.y + h.z * h.z);
    const float scaledDiagonal = std::sqrt(scaled[0] * scaled[0] + scaled[1] * scaled[1] + scaled[2] * scaled[2]);
    // A box without extent has no ratio; 1 keeps the marker length finite.
    scaleRatio = unscaledDiagonal > 0.0f ? scaledDiagonal / unscaledDiagonal : 1.0f;
}

void Model::SetScale(float x, float y, float z) {
    scale = D3DXVECTOR3(x, y, z);
    UpdateScaleMatrix();
    UpdateWorldMatrix();
}

// extent comes from the unscaled box, so fitting twice does not compound. One axis sets the scale
// for all three: height 50 for a box 20 high gives 2.5.
float Model::FitAxis(float wanted, float extent) {
    // A box without extent along the axis (an empty model) cannot be fitted: scale 1.
    const float s = extent != 0.0f ? wanted / extent : 1.0f;
    SetScale(s, s, s);
    return s;
}

float Model::FitHeight(float h) { return FitAxis(h, boxMax.y - boxMin.y); }
float Model::FitWidth(float w) { return FitAxis(w, boxMax.x - boxMin.x); }
float Model::FitDepth(float d) { return FitAxis(d, boxMax.z - boxMin.z); }

// Works on the positions as read, before scale or placement. Objects without vertices are passed
// over, and if no object has any, the model's box is left as it was.
void Model::ComputeBounds() {
    bool first = true;
    for (int i = 0; i < objectCount; ++i) {
        ModelObject& object = objects[i];
        if (object.vertices.empty()) continue;
        object.max = object.vertices[0].position;
        object.min = object.vertices[0].position;
        for (const ObjectVertex& vertex : object.vertices) GrowBox(vertex.position, &object.max, &object.min);
        // Starts the model box from a real object, because the constructor's zeros or an earlier
        // mesh's box would otherwise be merged in.
        if (first) {
            boxMax = object.max;
            boxMin = object.min;
            first = false;
        }
        GrowBox(object.max, &boxMax, &boxMin);
        GrowBox(object.min, &boxMax, &boxMin);
        object.centre = object.min + (object.max - object.min) * 0.5f;
        const D3DXVECTOR3 toMax = object.max - object.centre;
        object.radius = VectorLength(&toMax);
    }
}

// Boxes the 8 transformed corners again along the world axes, so the result can be larger than the
// object but never smaller: a cube of side 1 turned 45 degrees about one axis becomes 1.41 wide.
void Model::TransformedObjectCorners(const ModelObject& object, D3DXVECTOR3* corners) const {
    D3DXVECTOR3 box[8];
    BoxCorners(object.max, object.min, box);
    D3DXVECTOR3 max = TransformPoint(box[0], world);
    D3DXVECTOR3 min = max;
    for (const D3DXVECTOR3& corner : box) GrowBox(TransformPoint(corner, world), &max, &min);
    BoxCorners(max, min, corners);
}

// out needs 8 * objectCount entries, in the same layout ObjectInView expects of cornerBoxes.
void Model::ComputeWorldBoxes(D3DXVECTOR3* out) const {
    for (int i = 0; i < objectCount; ++i) TransformedObjectCorners(objects[i], out + 8 * i);
}

// With cullTransformedBox set, the box is rebuilt from world on each call; otherwise cornerBoxes
// is used as it stands, and without it every object counts as visible.
bool Model::ObjectInView(int objectIndex) const {
    if (!frustumCulling) return true;
    if (!cullTransformedBox) return !cornerBoxes || BoxInFrustum(cornerBoxes + 8 * objectIndex, g_FrustumPlanes);
    D3DXVECTOR3 corners[8];
    TransformedObjectCorners(objects[objectIndex], corners);
    return BoxInFrustum(corners, g_FrustumPlanes);
}

void Model::Reset() {
    objects.clear();
    objectCount = 0;
    materials.clear();
    materialCount = 0;
    animationCount = 0;
    currentAnimation = 0;
    position = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    eulerAngles = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    texturesOn = 1;
    cullTransformedBox = 1;
    frustumCulling = 1;
    cornerBoxes = nullptr;
}

// Groups then name no material, so none is set when such a model is drawn.
void Model::Release() {
    materials.clear();
    materialCount = 0;
}
