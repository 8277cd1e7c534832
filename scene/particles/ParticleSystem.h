#pragma once
// A fixed pool of camera-facing textured squares that move along a direction, optionally
// pulled down by gravity, grow from a start to an end size and fade over their life: the
// fountain's spray.
//
// ParticleSystem.cpp: Emit, Update, the fade and the billboard vertices (platform-free);
// ParticleSystemDevice.cpp: Init's buffer and Render (Windows).

#include <cstdint>

#include "d3dx/D3dBase.h"
#include "d3dx/D3dxMath.h"
#include "render/RenderRecords.h"
#include "render/ResourceHandle.h"

struct IDirect3DDevice8;

constexpr int kMaxParticles = 800;
// A slot count kept within the pool: 0 to 800.
int ParticleSlotLimit(int maxCount);

struct Particle {
    D3DXVECTOR3 position;
    float speed;
    D3DXVECTOR3 direction;
    uint8_t active;
    float age;
    float life;
    float maxAlpha;
    float fadeStart; // -1: rise and fall
    float size;
    float startSize;
    float endSize;
};

class ParticleSystem {
public:
    ParticleSystem();

    void Init(IDirect3DDevice8* device, int maxCount, uint8_t gravity);
    void Emit(float x, float y, float z, float dx, float dy, float dz, float speed, float startSize,
              float endSize, float life, float maxAlpha, float fadeStart);
    void Update(float dt);
    void Render(float yaw, float pitch, IDirect3DDevice8* device);

    // Alpha of a particle at its current age, by its fade law.
    static float FadeAlpha(const Particle& particle);
    // The six vertices of every drawable active particle, packed from out[0]; the view
    // matrix gives the depth test (depth 0 is not drawn). Returns the particles written.
    int WriteBillboards(float yaw, float pitch, const D3DXMATRIX& view, SceneVertex* out);
    void BuildTemplateQuad();

    Particle particles[kMaxParticles];
    TextureRef texture;
    int maxCount;
    int liveCount;
    ResourceHandle vertexBuffer;
    uint8_t gravity;
    SceneVertex templateQuad[6];
};

extern ParticleSystem g_FountainSpray;
