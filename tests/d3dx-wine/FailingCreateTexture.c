/* Makes a live device's CreateTexture answer a chosen failure, so a test can see that
   the D3DX layer hands the device's own code back. Written in C: the C form of the
   interface exposes the method table by name. */
#define CINTERFACE
#include <d3d8.h>

#include "FailingCreateTexture.h"

static IDirect3DDevice8Vtbl g_patchedMethods;
static IDirect3DDevice8Vtbl* g_originalMethods;
static HRESULT g_failure;

static HRESULT WINAPI FailCreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT levels,
                                        DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DTexture8** texture) {
    (void)device; (void)width; (void)height; (void)levels; (void)usage; (void)format; (void)pool;
    *texture = NULL;
    return g_failure;
}

void MakeCreateTextureFail(IDirect3DDevice8* device, HRESULT failure) {
    g_originalMethods = device->lpVtbl;
    g_patchedMethods = *g_originalMethods;
    g_patchedMethods.CreateTexture = FailCreateTexture;
    g_failure = failure;
    device->lpVtbl = &g_patchedMethods;
}

void RestoreCreateTexture(IDirect3DDevice8* device) {
    device->lpVtbl = g_originalMethods;
}
