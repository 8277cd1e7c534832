#pragma once
// Vertex layouts and the texture reference shared across the render engine.
// The vertex records are read by the device straight from vertex buffers, so
// their field order and sizes are fixed; the asserts keep them that way.

#include <cstddef>
#include <cstdint>

#include "d3dx/D3dxMath.h"
#include "render/ResourceHandle.h"

// Untransformed, lit vertex: position, normal, colour, one texture pair.
struct SceneVertex {
    float x, y, z;
    float nx, ny, nz;
    D3DCOLOR colour;
    float u, v;

    SceneVertex() = default;
    // Texture coordinates come before the colour in the argument order.
    SceneVertex(const D3DXVECTOR3& position, const D3DXVECTOR3& normal, float tu, float tv, D3DCOLOR diffuse)
        : x(position.x), y(position.y), z(position.z),
          nx(normal.x), ny(normal.y), nz(normal.z),
          colour(diffuse), u(tu), v(tv) {}
};

// Pre-transformed screen vertex. Quads are rewritten later without touching z and rhw.
struct ScreenVertex {
    float x, y, z;
    float rhw;
    D3DCOLOR colour;
    float u, v;

    ScreenVertex() = default;
    ScreenVertex(const D3DXVECTOR3& position, float reciprocalW, float tu, float tv, D3DCOLOR diffuse)
        : x(position.x), y(position.y), z(position.z),
          rhw(reciprocalW), colour(diffuse), u(tu), v(tv) {}
};

// The vertex of models and of the water; the mesh reader writes whole records.
struct ModelVertex {
    float x, y, z;
    float nx, ny, nz;
    D3DCOLOR colour;
    float tu0, tv0;
    float tu1, tv1;
    float tx, ty, tz;
};

// Vertex format codes of the three layouts.
constexpr uint32_t kScreenVertexFvf = 0x144; // XYZRHW | DIFFUSE | TEX1
constexpr uint32_t kSceneVertexFvf = 0x152;  // XYZ | NORMAL | DIFFUSE | TEX1
constexpr uint32_t kModelVertexFvf = 0x352;  // XYZ | NORMAL | DIFFUSE | TEX3 (stride 56, not 52)

constexpr int kTextureNameLength = 128;

// A texture of the texture table, passed by value. Only the index identifies the
// texture; the names record what was asked for.
struct TextureRef {
    char name[kTextureNameLength];
    char folder[kTextureNameLength];
    int32_t index;

    TextureRef() : name{}, folder{}, index(-1) {}
};

static_assert(sizeof(SceneVertex) == 36, "SceneVertex is 36 bytes");
static_assert(offsetof(SceneVertex, colour) == 24 && offsetof(SceneVertex, u) == 28, "SceneVertex layout");
static_assert(sizeof(ScreenVertex) == 28, "ScreenVertex is 28 bytes");
static_assert(offsetof(ScreenVertex, rhw) == 12 && offsetof(ScreenVertex, colour) == 16 &&
                  offsetof(ScreenVertex, u) == 20, "ScreenVertex layout");
static_assert(sizeof(ModelVertex) == 56, "ModelVertex is 56 bytes");
static_assert(offsetof(ModelVertex, colour) == 24 && offsetof(ModelVertex, tu1) == 36 &&
                  offsetof(ModelVertex, tx) == 44, "ModelVertex layout");
static_assert(sizeof(TextureRef) == 260, "TextureRef is two names and an index");
