#pragma once
// The water and spray globals of the scene, kept by the loader, the update and the renderer.

#include <cstdint>

#include "d3dx/D3dBase.h"
#include "d3dx/D3dxMath.h"
#include "render/Model.h"
#include "render/RenderRecords.h"

struct IDirect3DTexture8;
struct IDirect3DSurface8;

constexpr int kCausticFrameCount = 32;
constexpr int kReflectionTextureSize = 512;

extern Model g_WaterModel;
extern DWORD g_WaterShader;
extern DWORD g_WaterShaderDeclaration[8];
extern float g_WaterLevel;      // -1155: the mirror plane
extern float g_WaterTime;
extern uint8_t g_WaterQuality;  // 1: bump-mapped water, first caustic set; 0: plain, second set
extern D3DXMATRIX g_BumpMatrix;
extern TextureRef g_CausticTextures[kCausticFrameCount];
extern int g_CausticFrame;
extern float g_CausticTimer;
extern float g_SprayTimer;
extern IDirect3DTexture8* g_ReflectionTexture;
extern IDirect3DSurface8* g_ReflectionDepth;

// The 32 bits of a float, as a render-state value.
DWORD FloatToDword(float value);
