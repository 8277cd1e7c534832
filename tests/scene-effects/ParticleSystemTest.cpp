// The spray's particle rules: both fade laws, motion under gravity, a particle's last frame,
// the full pool and its capacity, and the billboards packed without the particles at view
// depth 0.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "scene/particles/ParticleSystem.h"

namespace {

// Passed as fadeStart, this picks the law that climbs from 0 to the peak at half the life and
// falls back to 0 at its end. A value such as 13.5 holds the peak until that age and then falls in
// a straight line.
constexpr float kRiseAndFall = -1.0f;

class ParticleSystemTest : public ::testing::Test {
protected:
    // Sets by hand what the tests need of the pool, so no Direct3D device or vertex buffer is
    // involved.
    void SetUp() override {
        spray = std::make_unique<ParticleSystem>();
        spray->maxCount = kMaxParticles;
        spray->BuildTemplateQuad();
        D3DXMatrixIdentity(&view); // view depth = z
    }

    // One particle at rest at (x, y, z) that keeps its full alpha for its whole life.
    void EmitAt(float x, float y, float z, float size = 1.0f, float alpha = 200.0f) {
        // Speed 0 keeps the particle in place even when gravity bends its direction, and a fade
        // start of 100 lies beyond the life of 10, so the fade never begins.
        spray->Emit(x, y, z, 0, 0, 0, 0, size, size, 10.0f, alpha, 100.0f);
    }

    // Returns the number of squares written, not vertices; each takes six. The buffer has room for
    // the full pool, however many particles are live.
    int Write(std::vector<SceneVertex>& out) {
        out.assign(6 * kMaxParticles, SceneVertex());
        // Heading 90 and pitch 0 leave the square in the x-y plane, facing z.
        return spray->WriteBillboards(90.0f, 0.0f, view, out.data());
    }

    std::unique_ptr<ParticleSystem> spray;
    D3DXMATRIX view;
};

TEST_F(ParticleSystemTest, BothFadeLawsGiveTheirAlphaOverTheLife) {
    struct Case {
        float fadeStart, life, peak, age, alpha;
    };
    // Under the second law, age 21.75 leaves 8.25 of the 16.5 units between 13.5 and 30, so half
    // of 255 remains: 127.5.
    const Case cases[] = {
        {kRiseAndFall, 10, 200, 0, 0},      {kRiseAndFall, 10, 200, 2.5f, 100}, {kRiseAndFall, 10, 200, 5, 200},
        {kRiseAndFall, 10, 200, 7.5f, 100}, {kRiseAndFall, 10, 200, 10, 0},     {13.5f, 30, 255, 0, 255},
        {13.5f, 30, 255, 13.5f, 255},       {13.5f, 30, 255, 21.75f, 127.5f},  {13.5f, 30, 255, 30, 0},
    };
    for (const Case& c : cases) {
        Particle p = {};
        p.fadeStart = c.fadeStart;
        p.life = c.life;
        p.maxAlpha = c.peak;
        p.age = c.age;
        EXPECT_FLOAT_EQ(c.alpha, ParticleSystem::FadeAlpha(p)) << "fade start " << c.fadeStart << " age " << c.age;
    }
}

TEST_F(ParticleSystemTest, GravityBendsTheDirectionBeforeTheParticleMoves) {
    for (uint8_t gravity : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(gravity));
        // A fresh pool for each pass: the first pass's particle would otherwise still hold slot 0,
        // which is the one read below.
        SetUp();
        spray->gravity = gravity;
        spray->Emit(1, 2, 3, 0.45f, 0.5f, 0, 2.0f, 1, 1, 30, 255, 13.5f);
        spray->Update(1.0f);
        const Particle& p = spray->particles[0];
        // The order shows in y: bending first gives 2 + 2 x 0.42 = 2.84, while moving first would
        // give 3.
        const float dy = gravity ? 0.5f - 0.08f : 0.5f;
        EXPECT_FLOAT_EQ(dy, p.direction.y);
        EXPECT_FLOAT_EQ(1.0f + 0.9f, p.position.x);
        EXPECT_FLOAT_EQ(2.0f + 2.0f * dy, p.position.y);
        EXPECT_FLOAT_EQ(3.0f, p.position.z);
        EXPECT_FLOAT_EQ(1.0f, p.age);
    }
}

TEST_F(ParticleSystemTest, AParticleWhoseAgeEqualsItsLifeIsDrawnAtAlphaZeroAndGoesAfterwards) {
    spray->Emit(0, 0, 5, 0, 0, 0, 0, 1, 1, 2.0f, 255, kRiseAndFall);
    spray->Update(1.0f);
    spray->Update(1.0f);
    ASSERT_EQ(1, spray->liveCount);
    std::vector<SceneVertex> out;
    ASSERT_EQ(1, Write(out));
    // The whole word is zero because the alpha is written to the colour channels too.
    EXPECT_EQ(0u, out[0].colour);
    // Age 2.5 now exceeds the life of 2; equality alone did not end it.
    spray->Update(0.5f);
    EXPECT_EQ(0, spray->liveCount);
    EXPECT_EQ(0, spray->particles[0].active);
    EXPECT_EQ(0, Write(out));
}

TEST_F(ParticleSystemTest, AFullPoolDropsTheParticleAndTheLowestFreeSlotTakesTheNext) {
    spray->maxCount = 3;
    for (int i = 0; i < 4; ++i) EmitAt(static_cast<float>(i), 0, 1);
    EXPECT_EQ(3, spray->liveCount);
    EXPECT_EQ(0, spray->particles[3].active);
    EXPECT_EQ(2.0f, spray->particles[2].position.x);

    spray->particles[1].life = 0.5f; // slot 1 ends in the next update
    spray->Update(1.0f);
    EXPECT_EQ(2, spray->liveCount);
    // Live particles stay in their slots, so the gap at 1 is filled while slots 0 and 2 are
    // untouched.
    EmitAt(9, 0, 1);
    EXPECT_EQ(9.0f, spray->particles[1].position.x);
    EXPECT_EQ(3, spray->liveCount);
}

TEST_F(ParticleSystemTest, ASlotCountAboveThePoolIsHeldTo800) {
    EXPECT_EQ(800, ParticleSlotLimit(5000));
    EXPECT_EQ(800, ParticleSlotLimit(800));
    EXPECT_EQ(15, ParticleSlotLimit(15));
    EXPECT_EQ(0, ParticleSlotLimit(-3));

    // Even set by hand, a larger count never runs the slots past the pool.
    spray->maxCount = 5000;
    // Emitting, updating and writing must each hold to the pool's size themselves, since maxCount
    // no longer does; the 801st particle is dropped.
    for (int i = 0; i < kMaxParticles + 1; ++i) EmitAt(0, 0, 1);
    EXPECT_EQ(kMaxParticles, spray->liveCount);
    spray->Update(1.0f);
    std::vector<SceneVertex> out;
    EXPECT_EQ(kMaxParticles, Write(out));
}

TEST_F(ParticleSystemTest, ParticlesAtViewDepthZeroAreLeftOutAndTheRestPackedFromTheStart) {
    EmitAt(1, 2, 5, 1.0f, 200.0f);
    EmitAt(50, 50, 0, 1.0f, 200.0f); // on the eye's plane
    spray->Emit(-3, 4, 7, 0, 0, 0, 0, 1.0f, 3.0f, 10.0f, 255.0f, kRiseAndFall);
    // Setting the age directly skips Update. Size runs from 1 to 3 over a life of 10, so age 5
    // gives 1 + 2 x 0.5 = 2.
    spray->particles[2].age = 5.0f; // halfway: size 2, full alpha

    std::vector<SceneVertex> out;
    ASSERT_EQ(2, Write(out));
    const D3DXVECTOR3 centres[2] = {{1, 2, 5}, {-3, 4, 7}};
    const float sizes[2] = {1.0f, 2.0f};
    // Alpha 200 is 0xC8, repeated in all four channels.
    const D3DCOLOR colours[2] = {0xC8C8C8C8, 0xFFFFFFFF};
    for (int q = 0; q < 2; ++q) {
        SCOPED_TRACE(q);
        for (int v = 0; v < 6; ++v) {
            const SceneVertex& t = spray->templateQuad[v];
            // Square 1 comes from slot 2: the skipped particle leaves no hole in the output.
            const SceneVertex& o = out[6 * q + v];
            EXPECT_NEAR(centres[q].x + t.x * sizes[q], o.x, 1e-5f);
            EXPECT_NEAR(centres[q].y + t.y * sizes[q], o.y, 1e-5f);
            EXPECT_NEAR(centres[q].z, o.z, 1e-5f);
            EXPECT_EQ(t.u, o.u);
            EXPECT_EQ(t.v, o.v);
            EXPECT_EQ(colours[q], o.colour);
        }
    }
    // WriteBillboards stores the interpolated size back in the particle, as no Update ran here.
    EXPECT_FLOAT_EQ(2.0f, spray->particles[2].size);
}

} // namespace
