#pragma once
// Twelve textured upright quads on a circle of radius 2800 around the world origin. Each
// fades in, shows and fades out through five texture frames over a cycle of 24 scene time
// units (2.4 s), repeats that 1 to 5 times and then moves to another random place on the
// circle. The owner fills the five frames.

#include <cstdint>

#include "render/RenderRecords.h"
#include "render/ResourceHandle.h"

struct IDirect3DDevice8;

constexpr int kRingBillboardCount = 12;
constexpr int kRingFrameCount = 5;
constexpr int kRingQuadVertices = 4;
constexpr float kRingRadius = 2800.0f;
constexpr float kRingCycleLength = 24.0f;

struct RingBillboard {
    float angle;        // on the circle, degrees
    float timer;        // time left in the current cycle
    int cyclesLeft;     // cycles still to show before it moves
    int frame;          // texture frame of the moment, 0 to 4
    ResourceHandle vertexBuffer;
};

// The four strip vertices of a billboard at angle (degrees) whose centre stands at height.
void WriteRingQuad(float angle, float height, SceneVertex* out);
// The texture frame at a moment of the cycle (timer counts down from 24).
int RingFrame(float timer);

class BillboardRing {
public:
    BillboardRing();

    // Windows (BillboardRingDevice.cpp): the quads' pool buffers, then ResetCycles.
    void Init(IDirect3DDevice8* device);
    // Windows: ScatterPlacement, then every quad written into its buffer.
    void Scatter();
    // Windows: draws the quads (fade is not used: the quads are opaque white).
    void Render(IDirect3DDevice8* device, float fade);

    // Platform-free. Every billboard ends its cycle at the next Update and moves.
    void ResetCycles();
    // Every billboard at a random place and moment of a random count of cycles.
    void ScatterPlacement();
    void Update(float dt);

    TextureRef frames[kRingFrameCount];
    RingBillboard billboards[kRingBillboardCount];
    // The quads as last placed; Render writes them into the buffers with the colour.
    SceneVertex quads[kRingBillboardCount][kRingQuadVertices];

private:
    // Draws a height and builds billboard i's quad at its angle.
    void PlaceQuad(int i);
};
