// The water's shader constants: the reflection mapping per quality, the transform the shader's
// m4x4 reads, the caustic scroll, and that the mirrored view and the mapping put a water
// vertex's reflection where the reflection pass drew the mirrored point.
#include <gtest/gtest.h>

#include <cmath>

#include "SceneProjection.h"
#include "render/RenderMath.h"
#include "scene/water/WaterConstants.h"

namespace {

// World height of the water plane. Mirroring in it maps a height y to 2 * kWaterLevel - y, so a
// point at this height is its own image.
constexpr float kWaterLevel = -1155.0f;

D3DXMATRIX ViewFrom(D3DXVECTOR3 eye, D3DXVECTOR3 at) {
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMATRIX view;
    BuildLookAtMatrix(&view, &eye, &at, &up);
    return view;
}

// p x m for the row vector (p, 1).
void Project(const D3DXVECTOR3& p, const D3DXMATRIX& m, float out[4]) {
    // The result is left undivided in the order x, y, z, w; a caller that wants screen positions
    // divides by out[3] itself.
    for (int c = 0; c < 4; ++c) out[c] = p.x * m.m[0][c] + p.y * m.m[1][c] + p.z * m.m[2][c] + m.m[3][c];
}

// What the shader's m4x4 with c4..c7 gives: one dot product per register.
void ShaderTransform(const WaterConstants& constants, const D3DXVECTOR3& p, float out[4]) {
    const float v[4] = {p.x, p.y, p.z, 1.0f};
    for (int r = 0; r < 4; ++r) {
        out[r] = 0.0f;
        // Each register r is read as four consecutive floats and yields component r. Under the row
        // vector convention that component comes from column r of the matrix, so the constants
        // must hold the product transposed for this to agree with Project.
        for (int c = 0; c < 4; ++c) out[r] += v[c] * constants.transform[4 * r + c];
    }
}

D3DXMATRIX Translation(float x, float y, float z) {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    // With row vectors the offset belongs in the fourth row; in the fourth column it would change
    // w instead of moving the point.
    m._41 = x;
    m._42 = y;
    m._43 = z;
    return m;
}

} // namespace

TEST(WaterConstants, MappingPerQualityAndTheFixedRegisters) {
    struct Case {
        uint8_t quality;
        float x[4], y[4];
        float uLeft, uRight, vTop, vBottom; // where the projected range -1..1 lands
    };
    // The ranges follow from u = (x + 1) * scale + offset and v = (1 - y) * scale + offset. For
    // quality 1, x = 1 gives 2 * 0.49 - 0.01 = 0.97 and y = -1 gives 2 * 0.485 + 0.005 = 0.975;
    // quality 0 covers exactly 0..1.
    const Case cases[] = {
        {1, {1, 0.49f, -0.01f, 1}, {1, 0.485f, 0.005f, 1}, -0.01f, 0.97f, 0.005f, 0.975f},
        {0, {1, 0.5f, 0, 1}, {1, 0.5f, 0, 1}, 0.0f, 1.0f, 0.0f, 1.0f},
    };
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.quality));
        const WaterConstants w = ComputeWaterConstants(c.quality, identity, identity, identity, 0.0f);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(c.x[i], w.mappingX[i]);
            EXPECT_FLOAT_EQ(c.y[i], w.mappingY[i]);
        }
        // The top left and bottom right corners of the projected range. With z and w both 1 the
        // perspective division changes nothing, so only the mapping is measured.
        const float left[4] = {-1, 1, 1, 1}, right[4] = {1, -1, 1, 1};
        float u, v;
        WaterReflectionCoordinates(w, left, &u, &v);
        EXPECT_NEAR(c.uLeft, u, 1e-6f);
        EXPECT_NEAR(c.vTop, v, 1e-6f);
        WaterReflectionCoordinates(w, right, &u, &v);
        EXPECT_NEAR(c.uRight, u, 1e-6f);
        EXPECT_NEAR(c.vBottom, v, 1e-6f);

        // These two registers are expected to be the same for both qualities, and are compared
        // exactly.
        const float fogRange[4] = {1, 1000, 1000, 0}, spare[4] = {0, 10, 5, 0};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(fogRange[i], w.fogRange[i]);
            EXPECT_EQ(spare[i], w.spare[i]);
        }
    }
}

TEST(WaterConstants, CausticScrollFollowsTheWaterTime) {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // The scroll is not wrapped into 0..1: time 40 gives 1.0 and 12345.5 gives about 308.64.
    for (float time : {0.0f, 1.0f, 40.0f, 12345.5f}) {
        const WaterConstants w = ComputeWaterConstants(1, identity, identity, identity, time);
        EXPECT_FLOAT_EQ(time * 0.025f, w.scroll[0]);
        EXPECT_FLOAT_EQ(time * 0.025f, w.scroll[1]);
        EXPECT_EQ(0.0f, w.scroll[2]);
        EXPECT_EQ(0.0f, w.scroll[3]);
    }
}

TEST(WaterConstants, ShaderTransformIsWorldViewProjectionAndFogRowsAreViewProjection) {
    const D3DXMATRIX world = Translation(-2494.48f, -1719.54f, -3625.35f);
    const D3DXMATRIX view = ViewFrom(D3DXVECTOR3(-1500, -900, -1400), D3DXVECTOR3(-1700, -1100, -1700));
    const D3DXMATRIX projection = SceneProjection();
    const WaterConstants w = ComputeWaterConstants(1, world, view, projection, 3.0f);

    D3DXMATRIX viewProjection, full;
    D3DXMatrixMultiply(&viewProjection, &view, &projection);
    // Row vectors apply the leftmost matrix first, so world has to stand before view and
    // projection.
    D3DXMatrixMultiply(&full, &world, &viewProjection);
    // The origin picks out the translation row alone; the other two points bring in the remaining
    // rows.
    for (const D3DXVECTOR3& p : {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(800, 564, 2100), D3DXVECTOR3(-50, 3, 7)}) {
        float expected[4], actual[4];
        Project(p, full, expected);
        ShaderTransform(w, p, actual);
        // The tolerance grows with the value, since clip coordinates of distant points are large
        // and float error grows with them: an expected 1000 may be off by about 1.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(expected[i], actual[i], 1e-3f * (1.0f + std::fabs(expected[i])));
    }
    // The fog rows are compared in the matrix's own memory order, so they are not transposed like
    // the transform above, and they leave out the world matrix.
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ((&viewProjection._11)[i], w.fogRows[i]);
}

TEST(WaterConstants, MirroredViewSeesThePointMirroredInTheWaterPlane) {
    const D3DXMATRIX view = ViewFrom(D3DXVECTOR3(-1500, -900, -1400), D3DXVECTOR3(-1700, -1100, -1700));
    const D3DXMATRIX mirrored = MirroredView(view, kWaterLevel);
    // One point above the plane, one on it and one below, so the mirroring is checked in both
    // directions.
    for (const D3DXVECTOR3& p : {D3DXVECTOR3(-1600, -1000, -1500), D3DXVECTOR3(10, kWaterLevel, 20),
                                 D3DXVECTOR3(-1700, -1400, -1900)}) {
        // For example y = -1000 becomes -2310 + 1000 = -1310, and y = -1400 becomes -910.
        const D3DXVECTOR3 image(p.x, 2.0f * kWaterLevel - p.y, p.z);
        float throughMirror[4], throughView[4];
        Project(p, mirrored, throughMirror);
        Project(image, view, throughView);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(throughView[i], throughMirror[i], 1e-2f);
    }
    // The sky view keeps the mirrored rotation but drops the translation, so the eye's position
    // has no effect on it. The first three rows must therefore be copied exactly.
    const D3DXMATRIX sky = SkyView(mirrored);
    EXPECT_EQ(0.0f, sky._41);
    EXPECT_EQ(0.0f, sky._42);
    EXPECT_EQ(0.0f, sky._43);
    EXPECT_EQ(1.0f, sky._44);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(mirrored.m[r][c], sky.m[r][c]);
}

// A water vertex looks up the reflection texture where the mirrored pass drew the point
// that lies on it (the shader divides by z, close to w in the distance).
TEST(WaterConstants, ReflectionLinesUpWithTheScreenPositionOfTheWater) {
    const D3DXMATRIX view = ViewFrom(D3DXVECTOR3(0, kWaterLevel + 60, 0), D3DXVECTOR3(0, kWaterLevel, 200));
    const D3DXMATRIX projection = SceneProjection();
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    // Quality 0 is needed because its mapping is the plain 0..1 one. Quality 1 would send the
    // screen's centre to 0.48 instead of 0.5, far outside the tolerance below.
    const WaterConstants w = ComputeWaterConstants(0, world, view, projection, 0.0f);
    D3DXMATRIX mirroredViewProjection;
    const D3DXMATRIX mirrored = MirroredView(view, kWaterLevel);
    D3DXMatrixMultiply(&mirroredViewProjection, &mirrored, &projection);
    for (const D3DXVECTOR3& p : {D3DXVECTOR3(0, kWaterLevel, 150), D3DXVECTOR3(-30, kWaterLevel, 120),
                                 D3DXVECTOR3(25, kWaterLevel, 300)}) {
        float clip[4], reflected[4];
        ShaderTransform(w, p, clip);
        float u, v;
        WaterReflectionCoordinates(w, clip, &u, &v);
        // These points lie on the plane and are their own images, so the mirrored pass must put
        // them where the ordinary view sees them.
        Project(p, mirroredViewProjection, reflected);
        // From -1..1 to 0..1, with v turned over because texture rows run downwards while
        // projected y runs upwards.
        const float texelU = (reflected[0] / reflected[3] + 1.0f) * 0.5f;
        const float texelV = (1.0f - reflected[1] / reflected[3]) * 0.5f;
        // The projection's _44 of 1 makes w the view depth plus 1, while z is about the depth less
        // 0.05. At the depths used here, about 130 to 305, dividing by one or the other differs by
        // under one percent, which this tolerance takes up.
        EXPECT_NEAR(texelU, u, 2e-3f);
        EXPECT_NEAR(texelV, v, 2e-3f);
    }
}
