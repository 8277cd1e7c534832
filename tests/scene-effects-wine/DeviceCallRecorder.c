/* Written in C: the C form of the interface exposes the method table by name, so a copy
   of the table with four methods replaced can stand in for the device's own. */
#define CINTERFACE
#include <d3d8.h>

#include "DeviceCallRecorder.h"

/* Puts a copy of the device's method table, with four entries replaced, in the device's place.
   Each replacement notes its call and forwards it to the original table, so rendering goes on
   unchanged. The state is file-wide, so one device is recorded at a time, and a start must be
   paired with a stop before the next start. */
static IDirect3DDevice8Vtbl g_recordingMethods;
static IDirect3DDevice8Vtbl* g_deviceMethods;
static DeviceCalls g_calls;
static DWORD g_watchedRegister;

static void RecordDraw(IDirect3DDevice8* device, D3DPRIMITIVETYPE type, UINT count) {
    if (g_calls.drawCount < RECORDED_DRAW_CAPACITY) {
        RecordedDraw* draw = &g_calls.draws[g_calls.drawCount];
        DWORD stage;
        draw->type = type;
        draw->primitiveCount = count;
        /* Preset so that a query which writes nothing leaves a recognisable value instead of stale
           data. */
        draw->vertexShader = 0xFFFFFFFF;
        g_deviceMethods->GetVertexShader(device, &draw->vertexShader);
        for (stage = 0; stage < 2; ++stage) {
            draw->colourOp[stage] = 0xFFFFFFFF;
            g_deviceMethods->GetTextureStageState(device, stage, D3DTSS_COLOROP, &draw->colourOp[stage]);
        }
    }
    /* Counts past the capacity too, so a reader must not use the count as a bound on the kept
       draws. */
    ++g_calls.drawCount;
}

static HRESULT WINAPI RecordDrawPrimitive(IDirect3DDevice8* device, D3DPRIMITIVETYPE type, UINT start, UINT count) {
    /* Recorded before forwarding, while the state the draw will use is in force. */
    RecordDraw(device, type, count);
    return g_deviceMethods->DrawPrimitive(device, type, start, count);
}

static HRESULT WINAPI RecordDrawIndexedPrimitive(IDirect3DDevice8* device, D3DPRIMITIVETYPE type, UINT minIndex,
                                                 UINT vertexCount, UINT startIndex, UINT count) {
    RecordDraw(device, type, count);
    return g_deviceMethods->DrawIndexedPrimitive(device, type, minIndex, vertexCount, startIndex, count);
}

static HRESULT WINAPI RecordConstant(IDirect3DDevice8* device, DWORD reg, const void* data, DWORD count) {
    /* A load covers reg up to reg + count - 1: four registers from 2 include 5 but not 6. */
    if (reg <= g_watchedRegister && g_watchedRegister < reg + count) ++g_calls.watchedConstantLoads;
    return g_deviceMethods->SetVertexShaderConstant(device, reg, data, count);
}

static HRESULT WINAPI RecordCreateVertexBuffer(IDirect3DDevice8* device, UINT length, DWORD usage, DWORD fvf,
                                               D3DPOOL pool, IDirect3DVertexBuffer8** buffer) {
    ++g_calls.vertexBuffersCreated;
    return g_deviceMethods->CreateVertexBuffer(device, length, usage, fvf, pool, buffer);
}

void StartRecordingCalls(IDirect3DDevice8* device, DWORD watchedRegister) {
    DeviceCalls empty = {0};
    g_calls = empty;
    g_watchedRegister = watchedRegister;
    /* Saved first, as the wrappers forward through it. Starting twice in a row would save the
       recording table here and make the wrappers call themselves. */
    g_deviceMethods = device->lpVtbl;
    g_recordingMethods = *g_deviceMethods;
    g_recordingMethods.DrawPrimitive = RecordDrawPrimitive;
    g_recordingMethods.DrawIndexedPrimitive = RecordDrawIndexedPrimitive;
    g_recordingMethods.SetVertexShaderConstant = RecordConstant;
    g_recordingMethods.CreateVertexBuffer = RecordCreateVertexBuffer;
    /* Installed last, once the copy is complete. */
    device->lpVtbl = &g_recordingMethods;
}

DeviceCalls StopRecordingCalls(IDirect3DDevice8* device) {
    device->lpVtbl = g_deviceMethods;
    /* Returned by value, so a later start does not clear the caller's result. */
    return g_calls;
}
