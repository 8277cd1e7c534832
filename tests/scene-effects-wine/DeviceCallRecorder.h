#pragma once
// Records what the effects ask of a live device: every DrawPrimitive and DrawIndexedPrimitive
// with the vertex shader and the colour operations of the first two texture stages in force,
// the loads of one constant register and the vertex buffers created, so a test can see which
// draws were made, how they were blended, and that a frame leaves the buffers alone.
#include <d3d8.h>

#ifdef __cplusplus
extern "C" {
#endif

#define RECORDED_DRAW_CAPACITY 16

typedef struct RecordedDraw {
    D3DPRIMITIVETYPE type;
    UINT primitiveCount;
    DWORD vertexShader;
    DWORD colourOp[2]; /* D3DTSS_COLOROP of stages 0 and 1 */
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
