// The road lights' platform-free geometry: the editor outline and the ribbon strip of each
// road, and the scroll phases.
#include <cmath>

#include "render/RenderMath.h"
#include "scene/roads/RoadManager.h"

namespace {

constexpr int kOutlineCurveSamples = 50;
constexpr D3DCOLOR kHandleColour = 0xFFFFFF00;
constexpr D3DCOLOR kCurveColour = 0xFFFFFFFF;
constexpr D3DCOLOR kOpaqueWhite = 0xFFFFFFFF;
constexpr D3DCOLOR kClearWhite = 0x00FFFFFF;
constexpr float kAtanDegreesPerRadian = 0.0174532924f; // the radians-to-degrees step of the heading
// Below this step between two samples there is no direction to take: the heading stays.
constexpr float kMinHeadingStep = 1e-4f;

SceneVertex OutlineVertex(const D3DXVECTOR3& position, D3DCOLOR colour) {
    return SceneVertex(position, D3DXVECTOR3(0.0f, 0.0f, 0.0f), 0.0f, 0.0f, colour);
}

SceneVertex RibbonVertex(const D3DXVECTOR3& position, float u, float v, D3DCOLOR colour) {
    return SceneVertex(position, D3DXVECTOR3(0.0f, 0.0f, 0.0f), u, v, colour);
}

// Degrees from +x towards +z of a unit direction in the ground plane, 0 to 360, into heading;
// a vertical direction has none and leaves heading as it was.
void TakeHeading(const D3DXVECTOR3& d, float* heading) {
    if (d.x == 0.0f && d.z == 0.0f) return;
    float a = std::atan(d.z / d.x) / kAtanDegreesPerRadian; // d.x = 0 gives +-90
    if (d.x < 0.0f) a += 180.0f;
    if (d.x > 0.0f && d.z < 0.0f) a += 360.0f;
    *heading = a;
}

// The point half a ribbon's width from centre, square to the heading (+90 or -90 degrees).
D3DXVECTOR3 SideOffset(const D3DXVECTOR3& centre, float heading, float turn, float halfWidth) {
    const float angle = (heading + turn) * kDegreesToRadians;
    return D3DXVECTOR3(centre.x + std::cos(angle) * halfWidth, centre.y, centre.z + std::sin(angle) * halfWidth);
}

// The 58 outline vertices of one segment: both handle lines and 50 samples of the curve.
SceneVertex* WriteOutlineSegment(const D3DXVECTOR3* p, SceneVertex* out) {
    for (int i : {0, 1, 0, 0, 0}) *out++ = OutlineVertex(p[i], kHandleColour);
    for (int k = 0; k < kOutlineCurveSamples; ++k) {
        const float t = 1.0f - static_cast<float>(k) / static_cast<float>(kOutlineCurveSamples - 1);
        *out++ = OutlineVertex(BezierPoint(t, p), kCurveColour);
    }
    for (int i : {3, 2, 3}) *out++ = OutlineVertex(p[i], kHandleColour);
    return out;
}

} // namespace

void RoadManager::WriteRoadVertices(int r, SceneVertex* outline, SceneVertex* ribbon) {
    if (r < 0 || r >= kMaxRoads) return;
    Road& road = roads[r];
    const int segments = WholeSegmentCount(road.pointCount);
    road.segmentCount = segments;
    road.pairCount = 0;
    if (segments == 0) return; // a road of fewer than four points has nothing to draw

    // The buffers are sized for the usual 25 samples; another count stays within them.
    const int n = samplesPerSegment >= 2 && samplesPerSegment <= kRoadSamplesPerSegment ? samplesPerSegment
                                                                                        : kRoadSamplesPerSegment;
    const float steps = static_cast<float>(n - 1);
    float length = 0.0f;
    float heading = 0.0f;
    D3DXVECTOR3 prev(0.0f, 0.0f, 0.0f);
    D3DXVECTOR3 firstA(0.0f, 0.0f, 0.0f), firstB(0.0f, 0.0f, 0.0f);

    for (int s = 0; s < segments; ++s) {
        D3DXVECTOR3 p[4];
        for (int i = 0; i < 4; ++i) {
            road.builtPoints[3 * s + i] = road.points[3 * s + i];
            p[i] = PositionOf(road.points[3 * s + i]);
        }
        const float startWidth = road.points[3 * s].width;
        const float endWidth = road.points[3 * s + 3].width;
        outline = WriteOutlineSegment(p, outline);

        // The open road's last segment fades out towards its end.
        const bool fading = !road.closed && s == segments - 1;
        prev = BezierPoint(1.0f, p);
        for (int k = 1; k < n; ++k) {
            const float along = static_cast<float>(k) / steps;
            const D3DXVECTOR3 cur = BezierPoint(1.0f - along, p);
            const D3DXVECTOR3 d = prev - cur;
            const float step = VectorLength(&d);
            if (step >= kMinHeadingStep) TakeHeading(d / step, &heading);

            // The pair stands at sample k - 1 but takes the width of sample k.
            const float halfWidth = startWidth + (endWidth - startWidth) * along;
            D3DCOLOR colour = kOpaqueWhite;
            if (fading) {
                const uint32_t alpha =
                    static_cast<uint32_t>((1.0f - static_cast<float>(k - 1) / steps) * 255.0f);
                colour = alpha << 24 | 0x00FFFFFF;
            }
            const float u = length / road.textureLength;
            const D3DXVECTOR3 a = SideOffset(prev, heading, 90.0f, halfWidth);
            const D3DXVECTOR3 b = SideOffset(prev, heading, -90.0f, halfWidth);
            *ribbon++ = RibbonVertex(a, u, 1.0f, colour);
            *ribbon++ = RibbonVertex(b, u, 0.0f, colour);
            if (s == 0 && k == 1) {
                firstA = a;
                firstB = b;
            }
            prev = cur;
            ++road.pairCount;
            length += step;
        }
    }

    // The closing pair at the road's end: a loop ends exactly on its first pair, an open
    // road in a fully transparent one.
    const float lastWidth = road.points[3 * segments].width;
    const float u = length / road.textureLength;
    const bool loop = road.closed != 0;
    const D3DXVECTOR3 a = loop ? firstA : SideOffset(prev, heading, 90.0f, lastWidth);
    const D3DXVECTOR3 b = loop ? firstB : SideOffset(prev, heading, -90.0f, lastWidth);
    const D3DCOLOR colour = loop ? kOpaqueWhite : kClearWhite;
    *ribbon++ = RibbonVertex(a, u, 1.0f, colour);
    *ribbon++ = RibbonVertex(b, u, 0.0f, colour);
    ++road.pairCount;
}

void RoadManager::AdvancePhases(float dt) {
    const int count = roadCount < kMaxRoads ? roadCount : kMaxRoads;
    for (int r = 0; r < count; ++r) roads[r].phase += dt * roads[r].speed;
}
