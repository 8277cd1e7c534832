// Model placement: Euler orders, given rotation matrices, scale fitted to a height with
// the box centre at the position, bounds, world boxes and culling against the view.
#include <gtest/gtest.h>

#include <cmath>

#include "render/EmdWriter.h"
#include "render/Model.h"
#include "render/RenderMath.h"

namespace {

// Multiplies a row vector by the matrix, with the translation in the fourth row, as D3D does. It
// does not divide by w, so it suits rotation, scale and translation but not a projection.
D3DXVECTOR3 Transform(const D3DXVECTOR3& p, const D3DXMATRIX& m) {
    return D3DXVECTOR3(p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41, p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
                       p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43);
}

// Rotations by table or sine values are not exact, so the components are compared with a tolerance
// instead of with the vector's own equality.
void ExpectNear(const D3DXVECTOR3& expected, const D3DXVECTOR3& actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-5f);
    EXPECT_NEAR(expected.y, actual.y, 1e-5f);
    EXPECT_NEAR(expected.z, actual.z, 1e-5f);
}

// A loaded model whose box runs from (-1, 0, -1) to (1, 4, 1), in two objects.
Model BoxModel() {
    emd::Mesh mesh;
    // The two quads are flat, at z -1 and z 1, and only together do they span the box. Bounds
    // taken from one object alone would give a different box.
    mesh.objects = {emd::Quad("low", -1, 0, 1, 1, -1, -1), emd::Quad("high", -1, 1, 1, 4, 1, -1)};
    const std::vector<uint8_t> bytes = emd::Write(mesh);
    Model model;
    // EXPECT is needed here because the ASSERT macros return without a value, which does not
    // compile in a function that returns a Model.
    EXPECT_TRUE(model.ReadMesh(bytes.data(), bytes.size()));
    // The bounds come first because placement puts the box centre on the position, so the matrices
    // depend on the box.
    model.ComputeBounds();
    model.UpdateScaleMatrix();
    model.UpdateWorldMatrix();
    return model;
}

TEST(ModelPlace, StartsEmptyWithIdentityAndDefaults) {
    Model model;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // These comparisons are exact: a new model must hold true identity matrices without any update
    // call.
    EXPECT_EQ(identity, model.world);
    EXPECT_EQ(identity, model.rotation);
    EXPECT_EQ(identity, model.scaleMatrix);
    EXPECT_EQ(D3DXVECTOR3(1, 1, 1), model.scale);
    EXPECT_EQ(1.0f, model.scaleRatio);
    EXPECT_EQ(1, model.frustumCulling);
    EXPECT_EQ(1, model.secondStage);
    EXPECT_EQ(1, model.texturesOn);
    EXPECT_EQ(1, model.cullTransformedBox);
    EXPECT_EQ(0, model.blendInOpaquePass);
    EXPECT_TRUE(model.axesBuffer.IsNone());
    EXPECT_TRUE(model.normalLineBuffer.IsNone());
    EXPECT_EQ(nullptr, model.cornerBoxes);
}

TEST(ModelPlace, EulerOrdersMultiplyTheTableMatricesInTurn) {
    Model model;
    model.SetRotation(90, 0, 0);
    // Only one angle is set, so the Euler order plays no part and the sign of the turn is tested
    // alone.
    ExpectNear(D3DXVECTOR3(0, 0, -1), Transform(D3DXVECTOR3(0, 1, 0), model.world)); // not +1 as in D3DX

    // A quarter turn about each axis: X takes p to (x, z, -y), Y to (-z, y, x), Z to (y, -x, z),
    // the first named applying first.
    const D3DXVECTOR3 expected[6] = {{3, -2, 1}, {2, -1, 3}, {1, 3, -2}, {2, 1, -3}, {-1, 3, 2}, {-3, 2, 1}};
    // Order 0 is X, Y, Z: (1, 2, 3) becomes (1, 3, -2), then (2, 3, 1), then (3, -2, 1). Orders 1
    // to 5 are XZY, YXZ, YZX, ZXY and ZYX. The point has three different components, so the six
    // results all differ.
    for (int order = 0; order < 6; ++order) {
        SCOPED_TRACE(order);
        model.eulerOrder = static_cast<uint8_t>(order);
        model.SetRotation(90, 90, 90);
        ExpectNear(expected[order], Transform(D3DXVECTOR3(1, 2, 3), model.rotation));
    }

    const D3DXMATRIX before = model.rotation;
    // The orders run from 0 to 5. With any other value, such as 6, SetRotation leaves the rotation
    // matrix exactly as it was.
    model.eulerOrder = 6;
    model.SetRotation(10, 20, 30);
    EXPECT_EQ(before, model.rotation);
}

TEST(ModelPlace, RotationMatrixKeepsOnlyItsRotationPart) {
    Model model;
    model.SetPosition(1, 2, 3);
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    // This translation must be dropped: if it stayed in the rotation it would move the model away
    // from the position set above.
    m._41 = 5;
    m._42 = 6;
    m._43 = 7;
    model.SetRotationMatrix(m);
    EXPECT_EQ(0.0f, model.rotation._41);
    EXPECT_EQ(0.0f, model.rotation._43);
    EXPECT_EQ(1.0f, model.rotation._44);
    ExpectNear(D3DXVECTOR3(1, 2, 3), Transform(D3DXVECTOR3(0, 0, 0), model.world));
}

TEST(ModelPlace, FitHeightScalesAndCentresTheBoxOnThePosition) {
    Model model = BoxModel();
    EXPECT_EQ(D3DXVECTOR3(1, 4, 1), model.boxMax);
    EXPECT_EQ(D3DXVECTOR3(-1, 0, -1), model.boxMin);
    // The box is 4 high, so a height of 2 needs 2 / 4 = 0.5, and the same factor goes to all three
    // axes.
    EXPECT_EQ(0.5f, model.FitHeight(2.0f));
    EXPECT_EQ(D3DXVECTOR3(0.5f, 0.5f, 0.5f), model.scale);
    // The half sizes 1, 2 and 1 times 0.5, the positive three first and then the negative three.
    const float halves[6] = {0.5f, 1, 0.5f, -0.5f, -1, -0.5f};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(halves[i], model.scaledHalfExtents[i]) << i;
    EXPECT_FLOAT_EQ(0.5f, model.scaleRatio);
    model.SetPosition(10, 20, 30);
    ExpectNear(D3DXVECTOR3(10, 20, 30), Transform(D3DXVECTOR3(0, 2, 0), model.world));
    // The corner lies (1, 2, 1) from the centre, which scales to (0.5, 1, 0.5) and is added to the
    // position.
    ExpectNear(D3DXVECTOR3(10.5f, 21, 30.5f), Transform(D3DXVECTOR3(1, 4, 1), model.world));
    model.SetRotation(0, 90, 0); // the centre stays on the position whatever the rotation
    ExpectNear(D3DXVECTOR3(10, 20, 30), Transform(D3DXVECTOR3(0, 2, 0), model.world));
    // The factor comes from the unscaled box, 2 wide and 2 deep, so fits do not build on each
    // other. Measured on the box already scaled by 0.5, the width would be 1 and the result 2.
    EXPECT_FLOAT_EQ(1.0f, model.FitWidth(2.0f));
    EXPECT_FLOAT_EQ(2.0f, model.FitDepth(4.0f));
}

TEST(ModelPlace, AnEmptyModelFitsWithScaleOne) {
    Model model;
    // The box has no height, and dividing by it would give an infinite scale, so the factor falls
    // back to 1.
    EXPECT_EQ(1.0f, model.FitHeight(2.0f));
    EXPECT_EQ(1.0f, model.scaleRatio);
    EXPECT_EQ(D3DXVECTOR3(0, 0, 0), model.boxMax);
}

TEST(ModelPlace, BoundsOfEachObjectAndOfTheModel) {
    Model model = BoxModel();
    const ModelObject& high = model.objects[1];
    EXPECT_EQ(D3DXVECTOR3(1, 4, 1), high.max);
    EXPECT_EQ(D3DXVECTOR3(-1, 1, 1), high.min);
    EXPECT_EQ(D3DXVECTOR3(0, 2.5f, 1), high.centre);
    // The half diagonal of the box: half sizes 1, 1.5 and 0, since the quad is flat in z.
    EXPECT_FLOAT_EQ(std::sqrt(1 + 1.5f * 1.5f), high.radius);
}

TEST(ModelPlace, WorldBoxesAreTheTransformedBoxesInCornerOrder) {
    Model model = BoxModel();
    model.SetPosition(0, 0, 10);
    model.SetRotation(0, 90, 0);
    // Eight corners for each of the two objects; the caller provides the array.
    std::vector<D3DXVECTOR3> corners(16);
    model.ComputeWorldBoxes(corners.data());
    // Object 0 spans x -1..1, y 0..1, z -1 in model space; centred on (0, 2, 0), turned a
    // quarter about y (x' = -z, z' = x), placed at z = 10.
    ExpectNear(D3DXVECTOR3(1, -1, 11), corners[0]);
    // Corner 0 is the box maximum and corner 1 its minimum. The minimum (-1, 0, -1) is (-1, -2,
    // -1) from the centre, turns to (1, -2, -1) and lands at z 9. The object is flat, so pairs
    // such as 0 and 2 coincide.
    ExpectNear(D3DXVECTOR3(1, -2, 9), corners[1]);
    ExpectNear(D3DXVECTOR3(1, -1, 11), corners[2]);
    ExpectNear(D3DXVECTOR3(1, -2, 11), corners[3]);
    ExpectNear(D3DXVECTOR3(1, -1, 9), corners[4]);
    ExpectNear(D3DXVECTOR3(1, -2, 9), corners[5]);
    ExpectNear(D3DXVECTOR3(1, -1, 9), corners[6]);
    ExpectNear(D3DXVECTOR3(1, -2, 11), corners[7]);
}

TEST(ModelPlace, ObjectsOutsideTheViewAreCulledUnlessCullingIsOff) {
    const D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 1), up(0, 1, 0);
    D3DMATRIX view, projection = {};
    BuildLookAtMatrix(&view, &eye, &at, &up);
    // A left-handed projection with a 90 degree view both ways, near plane 1 and far plane 100:
    // 100 / (100 - 1) gives _33, and minus that times the near distance gives _43.
    projection._11 = projection._22 = 1.0f;
    projection._33 = 100.0f / 99.0f;
    projection._34 = 1.0f;
    projection._43 = -100.0f / 99.0f;
    // ObjectInView tests against this global, so the planes must be set before the first call.
    FrustumPlanesFromViewProjection(&view, &projection, g_FrustumPlanes);

    Model model = BoxModel();
    model.SetPosition(0, 0, 10);
    EXPECT_TRUE(model.ObjectInView(0));
    model.SetPosition(0, 0, -10); // behind the eye
    EXPECT_FALSE(model.ObjectInView(0));
    EXPECT_FALSE(model.ObjectInView(1));
    model.frustumCulling = 0;
    EXPECT_TRUE(model.ObjectInView(0));

    // With cullTransformedBox 0 the caller's boxes decide.
    model.frustumCulling = 1;
    // The model itself is still behind the eye and would be culled by its own box. Only the boxes
    // of the placed copy, at z 10, can make the answer true.
    model.cullTransformedBox = 0;
    Model placed = BoxModel();
    placed.SetPosition(0, 0, 10);
    std::vector<D3DXVECTOR3> boxes(16);
    placed.ComputeWorldBoxes(boxes.data());
    // This is a pointer into the vector, which must stay alive and keep its size while the model
    // may read it.
    model.cornerBoxes = boxes.data();
    EXPECT_TRUE(model.ObjectInView(1));
}

TEST(ModelPlace, ResetReturnsToTheEmptyDrawingState) {
    Model model = BoxModel();
    model.SetPosition(1, 2, 3);
    model.texturesOn = 0;
    model.frustumCulling = 0;
    D3DXVECTOR3 boxes[16];
    // The array is on the stack, so Reset may only clear the pointer and must not free what it
    // points to.
    model.cornerBoxes = boxes;
    model.Reset();
    EXPECT_EQ(0, model.objectCount);
    EXPECT_TRUE(model.objects.empty());
    EXPECT_EQ(D3DXVECTOR3(0, 0, 0), model.position);
    EXPECT_EQ(1, model.texturesOn);
    EXPECT_EQ(1, model.frustumCulling);
    EXPECT_EQ(nullptr, model.cornerBoxes);
}

} // namespace
