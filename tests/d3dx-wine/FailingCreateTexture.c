/* Makes a live device's CreateTexture answer chosen failures, so a test can see that
   the D3DX layer hands the device's own code back and that its callers retry. Written
   in C: the C form of the interface exposes the method table by name. */
#define CINTERFACE
#include <d3d8.h>

#include "FailingCreateTexture.h"

#define MAX_QUEUED_FAILURES 8

static IDirect3DDevice8Vtbl g_patchedMethods;
static IDirect3DDevice8Vtbl* g_originalMethods;
static HRESULT g_failures[MAX_QUEUED_FAILURES];
static int g_failureCount;
static int g_failuresUsed;
static int g_failForever;

static HRESULT WINAPI FailCreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT levels,
                                        DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DTexture8** texture) {
    if (g_failForever) {
        *texture = NULL;
        return g_failures[0];
    }
    if (g_failuresUsed < g_failureCount) {
        *texture = NULL;
        return g_failures[g_failuresUsed++];
    }
    return g_originalMethods->CreateTexture(device, width, height, levels, usage, format, pool, texture);
}

static void Patch(IDirect3DDevice8* device) {
    g_originalMethods = device->lpVtbl;
    g_patchedMethods = *g_originalMethods;
    g_patchedMethods.CreateTexture = FailCreateTexture;
    device->lpVtbl = &g_patchedMethods;
}

void MakeCreateTextureFail(IDirect3DDevice8* device, HRESULT failure) {
    g_failures[0] = failure;
    g_failForever = 1;
    Patch(device);
}

void FailNextCreateTextures(IDirect3DDevice8* device, const HRESULT* failures, int count) {
    int i;
    if (count > MAX_QUEUED_FAILURES) count = MAX_QUEUED_FAILURES;
    for (i = 0; i < count; ++i) g_failures[i] = failures[i];
    g_failureCount = count;
    g_failuresUsed = 0;
    g_failForever = 0;
    Patch(device);
}

void RestoreCreateTexture(IDirect3DDevice8* device) {
    device->lpVtbl = g_originalMethods;
}
