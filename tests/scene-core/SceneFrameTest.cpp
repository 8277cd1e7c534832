// The platform-free frame: fountain bursts and their particles, the caustic animation, the
// water clock and bump matrix, the falling fade, and the camera's view matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "render/RenderMath.h"
#include "scene/SceneFrame.h"
#include "scene/SceneGlobals.h"
#include "scene/SceneRandom.h"
#include "scene/fader/ScreenFader.h"
#include "scene/map/SceneMap.h"
#include "scene/particles/ParticleSystem.h"
#include "scene/shots/ShotDirector.h"

namespace {

// The frame step reads and writes scene globals, so the fixture puts the ones these tests depend
// on back to known values and seeds the generator with 7. The camera and the bump matrix are not
// reset here; the tests that need them set them first.
class SceneFrameTest : public ::testing::Test {
protected:
    // Also called by hand inside the table loops, so that each row starts from the same globals
    // and the same seed as a test of its own.
    void SetUp() override
    {
        g_SprayTimer = 0.0f;
        g_CausticTimer = 0.0f;
        g_CausticFrame = 0;
        g_WaterTime = 0.0f;
        // Only the active flags are cleared. The other fields of a particle can still hold values
        // from an earlier test, so they mean something only once the particle has been emitted
        // again.
        for (Particle& p : g_FountainSpray.particles) p.active = 0;
        g_FountainSpray.liveCount = 0;
        g_FountainSpray.maxCount = kMaxParticles;
        g_FountainSpray.gravity = 0;
        g_ScreenFader.rising = 0;
        g_ScreenFader.speed = 30.0f;
        g_ScreenFader.alpha = 0.0f;
        g_SceneMap.ResetState();
        g_SceneMap.camTracks = nullptr;
        SeedSceneRandom(7);
    }

    // The generator's next value after `draws` draws from seed 7.
    static int ValueAfter(int draws)
    {
        // Reseeding discards the caller's place in the sequence, so a test must take its own next
        // value before it calls this.
        SeedSceneRandom(7);
        for (int i = 0; i < draws; ++i) SceneRand();
        return SceneRand();
    }
};

// 100 ms is one scene unit and each burst adds 2 to the timer. From 0, 450 ms leaves -4.5, then
// -2.5, -0.5 and 1.5: three bursts. From 0, 200 ms leaves -2, and one burst brings it to exactly
// 0, which is not below 0, so no second one follows.
TEST_F(SceneFrameTest, SprayBurstsEveryTwoUnits)
{
    struct Case {
        float timer, elapsedMs;
        int bursts;
        float timerAfter;
    };
    // A burst each time the timer drops below 0; a very long frame gives at most as many
    // bursts as fill the pool and leaves the timer within one interval.
    const int maxBursts = kMaxParticles / 15 + 1;
    for (const Case& c : {Case{0.0f, 450.0f, 3, 1.5f}, Case{0.5f, 100.0f, 1, 1.5f}, Case{1.5f, 100.0f, 0, 0.5f},
                          Case{0.0f, 0.0f, 0, 0.0f}, Case{0.0f, 200.0f, 1, 0.0f},
                          Case{0.0f, 100000.0f, maxBursts, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "timer " << c.timer << ", " << c.elapsedMs << " ms");
        SetUp();
        g_SprayTimer = c.timer;
        AdvanceSceneFrame(SceneUnits(c.elapsedMs));
        const int next = SceneRand();
        // Counting draws shows how many bursts ran even when no particle is left to count, as in
        // the 100000 ms row. The next value matches only if exactly 45 draws were made for each
        // burst.
        EXPECT_EQ(next, ValueAfter(3 * 15 * c.bursts)) << "three draws a particle, 15 a burst";
        // The particles live 30 units: a frame longer than that also ends them all.
        EXPECT_EQ(g_FountainSpray.liveCount, c.elapsedMs < 3000.0f ? 15 * c.bursts : 0);
        // The long row is checked for its range only; its timerAfter of 0 is not used.
        if (c.elapsedMs < 1000.0f) {
            EXPECT_NEAR(g_SprayTimer, c.timerAfter, 1e-5f);
        } else {
            EXPECT_GE(g_SprayTimer, 0.0f);
            EXPECT_LE(g_SprayTimer, 2.0f);
        }
    }
}

// The expected values come from the same random sequence the frame will use: the draws are
// recorded first, the seed is set back, and the frame then runs on identical numbers.
TEST_F(SceneFrameTest, EachSprayParticleFromItsThreeDraws)
{
    // 450 ms gives three bursts of 15, so 45 particles with three draws each.
    std::vector<float> draws(3 * 45);
    for (float& r : draws) r = SceneRandFraction();
    SeedSceneRandom(7);
    const float dt = SceneUnits(450.0f);
    AdvanceSceneFrame(dt);
    const D3DXVECTOR3 fountain(-1652.2f, -959.2f, -1552.0f);
    for (int i = 0; i < 45; ++i) {
        SCOPED_TRACE(i);
        const Particle& p = g_FountainSpray.particles[i];
        // The order of the draws is part of what is checked: size first, then speed, then heading.
        // With fractions from 0 to 1, size runs from 1.5 to 3 and speed from 1 to 2.
        const float r1 = draws[3 * i], r2 = draws[3 * i + 1], r3 = draws[3 * i + 2];
        const float size = r1 * 1.5f + 1.5f;
        const float speed = (r2 * 0.5f + 0.5f) * 2.0f;
        const double heading = r3 * 360.0 * 3.14159265358979323846 / 180.0;
        // The direction is not of unit length: 0.45 sideways on a circle and 0.5 up, about 0.67 in
        // all, so the distance covered per unit is less than the speed value.
        const D3DXVECTOR3 direction(0.45f * static_cast<float>(std::cos(heading)), 0.5f,
                                    0.45f * static_cast<float>(std::sin(heading)));
        // Stops at the first slot that was not emitted, since its other fields would be leftovers.
        ASSERT_EQ(p.active, 1);
        EXPECT_FLOAT_EQ(p.startSize, size);
        EXPECT_FLOAT_EQ(p.endSize, size * 1.95f);
        EXPECT_FLOAT_EQ(p.speed, speed);
        EXPECT_NEAR(p.direction.x, direction.x, 1e-5f);
        EXPECT_EQ(p.direction.y, 0.5f);
        EXPECT_NEAR(p.direction.z, direction.z, 1e-5f);
        EXPECT_EQ(p.life, 30.0f);
        EXPECT_EQ(p.maxAlpha, 255.0f);
        EXPECT_FLOAT_EQ(p.fadeStart, 13.5f);
        // Emitted at the fountain, then moved by the frame's update.
        EXPECT_FLOAT_EQ(p.age, dt);
        EXPECT_NEAR(p.position.x, fountain.x + dt * direction.x * speed, 1e-3f);
        EXPECT_NEAR(p.position.y, fountain.y + dt * 0.5f * speed, 1e-3f);
        EXPECT_NEAR(p.position.z, fountain.z + dt * direction.z * speed, 1e-3f);
    }
    // The bursts fill the pool from slot 0 without gaps, so slot 45 is the first one left unused.
    EXPECT_EQ(g_FountainSpray.particles[45].active, 0);
}

// The timer counts up and each 0.3 in it moves on one picture. 100 ms adds 1.0, which is three
// steps with 0.1 left; from picture 30 that is 33, wrapped by 32 to 1. From 0.25, 20 ms makes
// 0.45: one step, 31 to 0, with 0.15 left.
TEST_F(SceneFrameTest, CausticFrameEveryThreeTenthsOfAUnit)
{
    struct Case {
        float timer;
        int frame;
        float elapsedMs;
        int frameAfter;
        float timerAfter;
    };
    // A frame longer than the 32 pictures takes at most one round of them.
    for (const Case& c : {Case{0.0f, 0, 100.0f, 3, 0.1f}, Case{0.0f, 30, 100.0f, 1, 0.1f},
                          Case{0.25f, 31, 20.0f, 0, 0.15f}, Case{0.0f, 4, 20.0f, 4, 0.2f},
                          Case{0.0f, 5, 100000.0f, 5, -1.0f}}) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << ", " << c.elapsedMs << " ms");
        SetUp();
        g_CausticTimer = c.timer;
        g_CausticFrame = c.frame;
        AdvanceSceneFrame(SceneUnits(c.elapsedMs));
        EXPECT_EQ(g_CausticFrame, c.frameAfter);
        // A negative timerAfter marks the row where only the range of the timer is checked.
        if (c.timerAfter >= 0.0f) {
            EXPECT_NEAR(g_CausticTimer, c.timerAfter, 1e-5f);
        } else {
            EXPECT_GE(g_CausticTimer, 0.0f);
            EXPECT_LE(g_CausticTimer, 0.3f);
        }
    }
}

TEST_F(SceneFrameTest, WaterClockAndBumpMatrixEveryFrame)
{
    g_WaterTime = 2.0f;
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        // Spoilt before both frames, so a matrix written only on the first frame would fail on the
        // second.
        g_BumpMatrix._11 = g_BumpMatrix._12 = g_BumpMatrix._21 = g_BumpMatrix._22 = 9.0f;
        AdvanceSceneFrame(SceneUnits(250.0f));
        EXPECT_NEAR(g_WaterTime, 2.0f + 2.5f * (frame + 1), 1e-5f);
        EXPECT_EQ(g_BumpMatrix._11, 0.04f);
        EXPECT_EQ(g_BumpMatrix._12, 0.0f);
        EXPECT_EQ(g_BumpMatrix._21, 0.0f);
        EXPECT_EQ(g_BumpMatrix._22, 0.04f);
    }
}

// 850 ms is 8.5 units, and 8.5 x 30 = 255 takes the fade exactly to 0. The row from alpha 10 would
// reach -290 and must stop at 0, while the row that starts at -5 must not be pulled up to 0.
TEST_F(SceneFrameTest, FadeRunsOnlyWhileItFalls)
{
    struct Case {
        int rising;
        float alpha, elapsedMs, alphaAfter;
    };
    // Speed 30: 30 units of alpha a scene unit, down to 0 and no further. A rising fader, or
    // one at or below 0, is left as it is.
    for (const Case& c : {Case{0, 255.0f, 100.0f, 225.0f}, Case{0, 255.0f, 850.0f, 0.0f}, Case{0, 10.0f, 1000.0f, 0.0f},
                          Case{1, 100.0f, 100.0f, 100.0f}, Case{0, -5.0f, 100.0f, -5.0f}}) {
        SCOPED_TRACE(testing::Message() << "rising " << c.rising << ", alpha " << c.alpha);
        SetUp();
        g_ScreenFader.rising = c.rising;
        g_ScreenFader.alpha = c.alpha;
        AdvanceSceneFrame(SceneUnits(c.elapsedMs));
        EXPECT_NEAR(g_ScreenFader.alpha, c.alphaAfter, 1e-3f);
    }
}

// Transforms p by the view matrix as a row vector.
D3DXVECTOR3 ToView(const D3DXMATRIX& m, const D3DXVECTOR3& p)
{
    // The translation sits in the fourth row, as Direct3D lays it out. The fourth column is left
    // out because a view matrix keeps w at 1.
    return D3DXVECTOR3(p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41, p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
                       p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43);
}

TEST_F(SceneFrameTest, ViewLooksAlongTheCameraHeadingAndPitch)
{
    g_CameraEye = D3DXVECTOR3(10.0f, 20.0f, 30.0f);
    g_CameraYaw = 90.0f; // toward +z
    g_CameraPitch = 30.0f;
    const D3DXMATRIX view = CameraViewMatrix();
    const D3DXVECTOR3 eye = ToView(view, g_CameraEye);
    EXPECT_NEAR(eye.x, 0.0f, 1e-3f);
    EXPECT_NEAR(eye.y, 0.0f, 1e-3f);
    EXPECT_NEAR(eye.z, 0.0f, 1e-3f);
    // A point 100 away along the look direction: at pitch 30 it lies 50 up and 50 x sqrt(3), about
    // 86.6, along +z. It must land on the view's z axis at +100, which fixes both the angles and
    // the left-handed sense.
    const D3DXVECTOR3 ahead = ToView(view, D3DXVECTOR3(10.0f, 20.0f + 50.0f, 30.0f + 50.0f * std::sqrt(3.0f)));
    EXPECT_NEAR(ahead.x, 0.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 100.0f, 1e-2f);
}

TEST_F(SceneFrameTest, CameraThatIsNotFiniteTakesTheFixedView)
{
    SetFixedCameraView();
    // Kept aside because the loop overwrites the camera globals on each pass.
    const D3DXVECTOR3 fixedEye = g_CameraEye;
    const float fixedYaw = g_CameraYaw, fixedPitch = g_CameraPitch;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int broken = 0; broken < 3; ++broken) {
        SCOPED_TRACE(broken);
        g_CameraEye = D3DXVECTOR3(1.0f, 2.0f, 3.0f);
        g_CameraYaw = g_CameraPitch = 0.0f;
        // One value is broken per pass, with the others finite, so each of the three must trigger
        // the fallback by itself.
        if (broken == 0) g_CameraEye.y = nan;
        if (broken == 1) g_CameraYaw = std::numeric_limits<float>::infinity();
        if (broken == 2) g_CameraPitch = nan;
        const D3DXMATRIX view = CameraViewMatrix();
        // The call writes the fixed view back to the globals, and replaces the whole pose: the
        // finite values set above must not survive beside the repaired one.
        EXPECT_EQ(g_CameraEye.x, fixedEye.x);
        EXPECT_EQ(g_CameraEye.y, fixedEye.y);
        EXPECT_EQ(g_CameraEye.z, fixedEye.z);
        EXPECT_EQ(g_CameraYaw, fixedYaw);
        EXPECT_EQ(g_CameraPitch, fixedPitch);
        // Reads the matrix as sixteen consecutive floats starting at _11.
        for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite((&view._11)[i]));
    }
}

} // namespace
