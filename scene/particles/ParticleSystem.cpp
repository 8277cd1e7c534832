// The spray's platform-free half: emission, motion, the two fade laws and the camera-facing
// squares written for the draw.
#include "scene/particles/ParticleSystem.h"

#include <cmath>

#include "render/RenderMath.h"

// Keeps particles in fixed slots whose active flag marks them as in use. Emit fills the first free
// slot, Update moves the particles and frees expired slots, and WriteBillboards turns the
// remaining ones into vertices without changing their motion or age. Emit and Update keep
// liveCount in step with the flags, so a change to one needs the other. BuildTemplateQuad must run
// before WriteBillboards, which copies its corners.
ParticleSystem g_FountainSpray;

namespace {

constexpr float kGravityPerUnit = 0.08f; // fall of direction.y per scene time unit
constexpr int kVerticesPerParticle = 6;
constexpr D3DCOLOR kTemplateColour = 0xFFFFFFFF;

// The alpha as a colour byte: truncated, the low eight bits; 0 for a value no int holds
// (a particle of no life gives 0 / 0).
uint32_t AlphaByte(float alpha) {
    // NaN fails both comparisons and so returns 0 too; converting such values to an integer would
    // be undefined.
    if (!(alpha > -2147483648.0f && alpha < 2147483648.0f)) return 0;
    // The byte wraps instead of saturating: 255.9 gives 255, but 256 gives 0 and -1 gives 255.
    // Alphas therefore need to stay within 0 to 255.
    return static_cast<uint32_t>(static_cast<int32_t>(alpha)) & 0xFFu;
}

// (x, y, z) x the upper 3 x 3 of m.
D3DXVECTOR3 TurnVector(const D3DMATRIX& m, float x, float y, float z) {
    // The translation row is left out so that normals can use this too; WriteBillboards adds it
    // for positions.
    return D3DXVECTOR3(x * m._11 + y * m._21 + z * m._31, x * m._12 + y * m._22 + z * m._32,
                       x * m._13 + y * m._23 + z * m._33);
}

} // namespace

// Also applied to every loop over the slots, whoever set maxCount.
int ParticleSlotLimit(int maxCount) {
    if (maxCount < 0) return 0;
    return maxCount < kMaxParticles ? maxCount : kMaxParticles;
}

// With maxCount at 0 no slot is usable, so Emit drops everything until a count is set.
ParticleSystem::ParticleSystem() : particles{}, maxCount(0), liveCount(0), gravity(0) {}

void ParticleSystem::BuildTemplateQuad() {
    const D3DXVECTOR3 normal(0.0f, 0.0f, 1.0f);
    templateQuad[0] = SceneVertex(D3DXVECTOR3(-1, -1, 0), normal, 0, 1, kTemplateColour);
    templateQuad[1] = SceneVertex(D3DXVECTOR3(-1, 1, 0), normal, 0, 0, kTemplateColour);
    templateQuad[2] = SceneVertex(D3DXVECTOR3(1, -1, 0), normal, 1, 1, kTemplateColour);
    templateQuad[3] = SceneVertex(D3DXVECTOR3(1, 1, 0), normal, 1, 0, kTemplateColour);
    templateQuad[4] = SceneVertex(D3DXVECTOR3(1, -1, 0), normal, 1, 1, kTemplateColour);
    templateQuad[5] = SceneVertex(D3DXVECTOR3(-1, 1, 0), normal, 0, 0, kTemplateColour);
}

// The direction is stored as given, not normalised, so its length multiplies speed. The size field
// is left alone because WriteBillboards computes it before use.
void ParticleSystem::Emit(float x, float y, float z, float dx, float dy, float dz, float speed, float startSize,
                          float endSize, float life, float maxAlpha, float fadeStart) {
    const int slots = ParticleSlotLimit(maxCount);
    for (int i = 0; i < slots; ++i) {
        Particle& p = particles[i];
        if (p.active) continue;
        p.active = 1;
        p.position = D3DXVECTOR3(x, y, z);
        p.direction = D3DXVECTOR3(dx, dy, dz);
        p.speed = speed;
        p.startSize = startSize;
        p.endSize = endSize;
        p.age = 0.0f;
        p.life = life;
        p.maxAlpha = maxAlpha;
        p.fadeStart = fadeStart;
        ++liveCount;
        return;
    }
    // A full pool drops the particle.
}

void ParticleSystem::Update(float dt) {
    const int slots = ParticleSlotLimit(maxCount);
    for (int i = 0; i < slots; ++i) {
        Particle& p = particles[i];
        if (!p.active) continue;
        // Gravity acts before the move, so it already counts in this step, and its effect scales
        // with speed. With dt 0.5, direction.y 1 and speed 10, direction.y becomes 0.96 and y
        // rises by 4.8.
        if (gravity) p.direction.y -= dt * kGravityPerUnit;
        p.position.x += dt * p.direction.x * p.speed;
        p.position.y += dt * p.direction.y * p.speed;
        p.position.z += dt * p.direction.z * p.speed;
        p.age += dt;
        // A particle whose age equals its life is still drawn, at alpha 0.
        if (p.age > p.life) {
            // Clearing the flag frees the slot; the old values stay until Emit overwrites them.
            p.active = 0;
            --liveCount;
        }
    }
}

float ParticleSystem::FadeAlpha(const Particle& p) {
    // Rises to maxAlpha at half life, then falls. For life 4 and maxAlpha 200, ages 1, 2, 3 and 4
    // give 100, 200, 100 and 0.
    if (p.fadeStart == -1.0f) {
        const float half = p.life * 0.5f;
        return half > p.age ? p.age * p.maxAlpha / half : (p.life - p.age) * p.maxAlpha / half;
    }
    if (p.age <= p.fadeStart) return p.maxAlpha;
    // Only reached past fadeStart, so for an age within life the divisor is positive. Life 4,
    // fadeStart 1 and maxAlpha 200 give 100 at age 2.5.
    return (p.life - p.age) * p.maxAlpha / (p.life - p.fadeStart);
}

// The out array needs room for six vertices per active particle; maxCount squares within the pool
// limit cover the worst case.
int ParticleSystem::WriteBillboards(float yaw, float pitch, const D3DXMATRIX& view, SceneVertex* out) {
    const int slots = ParticleSlotLimit(maxCount);
    int written = 0;
    for (int i = 0; i < slots; ++i) {
        Particle& p = particles[i];
        if (!p.active) continue;
        const float depth = p.position.x * view._13 + p.position.y * view._23 + p.position.z * view._33 + view._43;
        if (std::fabs(depth) == 0.0f) continue;

        // Linear in age: from 1 to 5 over a life of 4, the size at age 1 is 2.
        p.size = p.startSize + (p.endSize - p.startSize) * p.age / p.life;
        D3DMATRIX turn;
        BuildBillboardMatrix(&turn, yaw, pitch, p.size, p.size);
        const uint32_t b = AlphaByte(FadeAlpha(p));
        // The fade goes into all four channels, so the colour darkens along with the alpha: 128
        // gives 0x80808080.
        const D3DCOLOR grey = b << 24 | b << 16 | b << 8 | b;

        // Indexed by squares written, not by slot, so free or skipped slots leave no gaps and one
        // draw call can cover the result.
        SceneVertex* quad = out + kVerticesPerParticle * written;
        for (int v = 0; v < kVerticesPerParticle; ++v) {
            const SceneVertex& t = templateQuad[v];
            const D3DXVECTOR3 offset = TurnVector(turn, t.x, t.y, t.z);
            const D3DXVECTOR3 position(offset.x + turn._41 + p.position.x, offset.y + turn._42 + p.position.y,
                                       offset.z + turn._43 + p.position.z);
            quad[v] = SceneVertex(position, TurnVector(turn, t.nx, t.ny, t.nz), t.u, t.v, grey);
        }
        ++written;
    }
    return written;
}
