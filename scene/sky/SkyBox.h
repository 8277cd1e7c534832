#pragma once
// The sky: a box of six textured faces around the camera, drawn with the camera's rotation
// but without its translation, so it never comes nearer. Up to 10 skies; the scene uses one.
//
// SkyBox.cpp: the box vertices and the sky lists (platform-free);
// SkyBoxDevice.cpp: CreateMesh, LoadTextures and Render (Windows).

#include <cstddef>
#include <cstdint>

#include "render/RenderRecords.h"
#include "render/ResourceHandle.h"

struct IDirect3DDevice8;

constexpr int kMaxSkies = 10;
constexpr int kSkyBoxVertexCount = 36;

struct SkyTextures {
    TextureRef down, up, front, left, right, back;
};

// Face 0 to 5 in buffer and list order: front, back, left, right, up, down.
constexpr int kSkyFaceCount = 6;
TextureRef& SkyFace(SkyTextures& sky, int face);

class SkyBox {
public:
    SkyBox();

    // The 36 vertices in buffer order: front, back, left, right, up, down.
    static void WriteBoxVertices(SceneVertex* out);
    void CreateMesh(IDirect3DDevice8* device);
    void LoadTextures(IDirect3DDevice8* device);
    void Render(IDirect3DDevice8* device, int sky);
    void SetParameter(int value);
    void LoadListText(const char* path);
    void LoadList(const char* path, const void* buffer, size_t size);
    void EmptyHookA();
    void EmptyHookB();

    ResourceHandle vertexBuffer;
    int skyCount;
    SkyTextures skies[kMaxSkies];
};

extern SkyBox g_SkyBox;
