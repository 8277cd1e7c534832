/* Written in C: the C form of the interface exposes the method table by name, so a copy of
   the table with GetDeviceCaps replaced can stand in for the object's own. */
#define CINTERFACE
#include <d3d8.h>

#include "CapsOverride.h"

static IDirect3D8Vtbl g_limitedMethods;
static IDirect3D8Vtbl* g_ownMethods;
static DWORD g_removedOps;
static DWORD g_shaderVersion;
static int g_failCaps;

static HRESULT WINAPI LimitedGetDeviceCaps(IDirect3D8* d3d, UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) {
    if (g_failCaps) return D3DERR_NOTAVAILABLE;
    const HRESULT result = g_ownMethods->GetDeviceCaps(d3d, adapter, type, caps);
    if (SUCCEEDED(result)) {
        caps->TextureOpCaps &= ~g_removedOps;
        if (g_shaderVersion != 0) caps->VertexShaderVersion = g_shaderVersion;
    }
    return result;
}

void LimitDeviceCaps(IDirect3D8* d3d, DWORD textureOpsRemoved, DWORD vertexShaderVersion, int failCaps) {
    g_removedOps = textureOpsRemoved;
    g_shaderVersion = vertexShaderVersion;
    g_failCaps = failCaps;
    if (d3d->lpVtbl != &g_limitedMethods) {
        g_ownMethods = d3d->lpVtbl;
        g_limitedMethods = *g_ownMethods;
        g_limitedMethods.GetDeviceCaps = LimitedGetDeviceCaps;
        d3d->lpVtbl = &g_limitedMethods;
    }
}

void RestoreDeviceCaps(IDirect3D8* d3d) {
    if (d3d->lpVtbl == &g_limitedMethods) d3d->lpVtbl = g_ownMethods;
}
