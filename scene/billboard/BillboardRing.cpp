// The ring's cycle and quads. Random draws come from the scene's 15-bit generator, in the
// order angle, (timer,) cycles, height for each billboard.
#include "scene/billboard/BillboardRing.h"

#include <cmath>

#include "render/RenderMath.h"
#include "scene/SceneRandom.h"

namespace {

constexpr float kQuadWidth = 100.0f;
constexpr float kQuadHalfHeight = 25.5f;
constexpr float kHighestCentre = -400.0f;
constexpr float kCentreSpread = 300.0f;
constexpr float kTexInset = 0.01f;
constexpr int kMaxCycles = 5;
constexpr float kFadeLength = 5.0f;     // frames 0 to 4 over the first and the last 5 units
// The 24-unit cycle less the 5-unit fade; must follow kRingCycleLength if that changes.
constexpr float kFadeOutStart = 19.0f;
constexpr int kShownFrame = 4;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;

// 1 to 5; a fraction of exactly 1.0 would make it 6.
int DrawCycles() {
    // A fraction of 0.5 gives 2.5, truncated to 2, plus 1: 3 cycles.
    const int cycles = static_cast<int>(SceneRandFraction() * kMaxCycles) + 1;
    return cycles > kMaxCycles ? kMaxCycles : cycles;
}

}  // namespace

// The angle marks one vertical edge, not the middle: the quad runs from there along the tangent.
// At angle 0 the edges stand at about (2800, 0) and (2800, 100) in x and z.
void WriteRingQuad(float angle, float height, SceneVertex* out) {
    const float theta = angle * kDegreesToRadians;
    const float tangent = (angle + 90.0f) * kDegreesToRadians;
    const float ax = kRingRadius * std::cos(theta);
    const float az = kRingRadius * std::sin(theta);
    const float bx = ax + kQuadWidth * std::cos(tangent);
    const float bz = az + kQuadWidth * std::sin(tangent);
    const D3DXVECTOR3 normal(0.0f, 0.0f, 1.0f);
    const float low = height - kQuadHalfHeight;
    const float high = height + kQuadHalfHeight;
    const float texLow = kTexInset;
    const float texHigh = 1.0f - kTexInset;
    out[0] = SceneVertex(D3DXVECTOR3(bx, low, bz), normal, texHigh, texHigh, kWhite);
    out[1] = SceneVertex(D3DXVECTOR3(bx, high, bz), normal, texHigh, texLow, kWhite);
    out[2] = SceneVertex(D3DXVECTOR3(ax, low, az), normal, texLow, texHigh, kWhite);
    out[3] = SceneVertex(D3DXVECTOR3(ax, high, az), normal, texLow, texLow, kWhite);
}

// The timer counts down, so the branches run in reverse of time: 22.5 gives 4 - 3 = 1 while fading
// in, 2.5 gives 2 while fading out. Exactly 24, the value Update resets to, must miss the third
// branch, which would give 4 - 5 = -1.
int RingFrame(float timer) {
    if (timer < kFadeLength) return static_cast<int>(timer);
    if (timer < kFadeOutStart) return kShownFrame;
    if (timer < kRingCycleLength) return kShownFrame - static_cast<int>(timer - kFadeOutStart);
    return 0;
}

BillboardRing::BillboardRing() : frames(), billboards(), quads() {}

// Both values are negative so that the next Update, even with dt 0, passes both of its tests and
// draws a new place.
void BillboardRing::ResetCycles() {
    for (RingBillboard& b : billboards) {
        b.timer = -1.0f;
        b.cyclesLeft = -1;
    }
}

// Centres lie between -400 and -700. The angle must be set first, and only the quads array changes
// here, not the vertex buffer.
void BillboardRing::PlaceQuad(int i) {
    const float height = kHighestCentre - SceneRandFraction() * kCentreSpread;
    WriteRingQuad(billboards[i].angle, height, quads[i]);
}

void BillboardRing::ScatterPlacement() {
    for (int i = 0; i < kRingBillboardCount; ++i) {
        RingBillboard& b = billboards[i];
        b.angle = SceneRandFraction() * 360.0f;
        // Random starting moments keep the billboards from fading in step.
        b.timer = SceneRandFraction() * kRingCycleLength;
        b.cyclesLeft = DrawCycles();
        PlaceQuad(i);
    }
}

void BillboardRing::Update(float dt) {
    for (int i = 0; i < kRingBillboardCount; ++i) {
        RingBillboard& b = billboards[i];
        b.timer -= dt;
        if (b.timer < 0.0f) {
            // A drawn count of 1 shows two cycles: the first expiry takes it to 0, the second to
            // -1, which triggers the move.
            b.cyclesLeft -= 1;
            // The overshoot is dropped, so a long dt ends at most one cycle.
            b.timer = kRingCycleLength;
        }
        if (b.cyclesLeft < 0) {
            b.angle = SceneRandFraction() * 360.0f;
            b.timer = kRingCycleLength;
            b.cyclesLeft = DrawCycles();
            PlaceQuad(i);
        }
        b.frame = RingFrame(b.timer);
    }
}
