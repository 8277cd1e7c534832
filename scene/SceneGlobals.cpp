// The water and spray globals shared by the loader, the update and the renderer.
#include "scene/SceneGlobals.h"

#include <cstring>

Model g_WaterModel;
DWORD g_WaterShader = 0;
// The 56-byte model vertex from stream 0: position, normal, colour, three texture sets.
DWORD g_WaterShaderDeclaration[8] = {
    D3DVSD_STREAM(0),
    D3DVSD_REG(0, D3DVSDT_FLOAT3),
    D3DVSD_REG(3, D3DVSDT_FLOAT3),
    D3DVSD_REG(5, D3DVSDT_D3DCOLOR),
    D3DVSD_REG(7, D3DVSDT_FLOAT2),
    D3DVSD_REG(8, D3DVSDT_FLOAT2),
    D3DVSD_REG(9, D3DVSDT_FLOAT3),
    D3DVSD_END(),
};
float g_WaterLevel = -1155.0f;
float g_WaterTime = 0.0f;
uint8_t g_WaterQuality = 1;
D3DXMATRIX g_BumpMatrix = {};
TextureRef g_CausticTextures[kCausticFrameCount];
int g_CausticFrame = 0;
float g_CausticTimer = 0.0f;
float g_SprayTimer = 0.0f;
IDirect3DTexture8* g_ReflectionTexture = nullptr;
IDirect3DSurface8* g_ReflectionDepth = nullptr;

DWORD FloatToDword(float value)
{
    DWORD bits;
    static_assert(sizeof bits == sizeof value, "a float is 32 bits");
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
