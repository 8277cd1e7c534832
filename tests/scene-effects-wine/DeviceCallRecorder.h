#pragma once
// Records what the effects ask of a live device: every DrawPrimitive with the vertex shader
// in force, the loads of one constant register and the vertex buffers created, so a test can
// see which draws were made and that a frame leaves the buffers alone.
#include <d3d8.h>

#ifdef __cplusplus
extern "C" {
#endif

#define RECORDED_DRAW_CAPACITY 16

typedef struct RecordedDraw {
    D3DPRIMITIVETYPE type;
    UINT primitiveCount;
    DWORD vertexShader;
} RecordedDraw;

typedef struct DeviceCalls {
    int drawCount; /* all draws; the first RECORDED_DRAW_CAPACITY are kept */
    RecordedDraw draws[RECORDED_DRAW_CAPACITY];
    int watchedConstantLoads;
    int vertexBuffersCreated;
} DeviceCalls;

/* Starts recording on device with cleared counts; loads that include register
   watchedRegister are counted. */
void StartRecordingCalls(IDirect3DDevice8* device, DWORD watchedRegister);
/* Stops recording and returns what was recorded. */
DeviceCalls StopRecordingCalls(IDirect3DDevice8* device);

#ifdef __cplusplus
}
#endif
