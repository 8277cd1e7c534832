// The traveller on a camera track: arc lengths, the walk by arc length, key speeds and
// holds, and the smoothed heading and pitch.
#include <cmath>

#include "render/RenderMath.h"
#include "scene/shots/ShotDirector.h"
#include "scene/tracks/CamTracks.h"

namespace {

constexpr float kMinimumSpeed = 0.01f;
constexpr float kStartLookParameter = 0.965f; // the look point of a fresh start
constexpr float kLookAheadSteps = 0.035f;     // the look point ahead of the walk, in chords
// A step can cross several short segments; past this many crossings the step is absurd
// (an infinite speed, or a distance float precision can no longer reduce) and stops.
constexpr int kMaxSegmentCrossings = 2 * kMaxCamKeys;

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    const D3DXVECTOR3 d(a.x - b.x, a.y - b.y, a.z - b.z);
    return VectorLength(&d);
}

// The unit vector from `from` to `to`; false when they coincide or the result is not finite.
bool UnitDirection(const D3DXVECTOR3& from, const D3DXVECTOR3& to, D3DXVECTOR3* out)
{
    D3DXVECTOR3 d(to.x - from.x, to.y - from.y, to.z - from.z);
    const float length = VectorLength(&d);
    if (!(length > 0.0f) || !std::isfinite(length)) return false;
    *out = D3DXVECTOR3(d.x / length, d.y / length, d.z / length);
    return true;
}

bool KeysCoincide(const CamKey* keys)
{
    for (int k = 1; k < 4; ++k) {
        const D3DXVECTOR3& a = keys[0].position;
        const D3DXVECTOR3& b = keys[k].position;
        if (a.x != b.x || a.y != b.y || a.z != b.z) return false;
    }
    return true;
}

// A hold that is negative or not a number holds nothing.
float HoldOf(const CamKey& key) { return key.hold > 0.0f ? key.hold : 0.0f; }

// Moves current toward target by the fraction f of the difference; the whole way once the
// step reaches the difference.
float SmoothPitch(float current, float target, float f)
{
    const float delta = target - current;
    if (std::fabs(f * delta) >= std::fabs(delta)) return target;
    return current + f * delta;
}

float SmoothYaw(float yaw, float target, float f)
{
    float current = yaw;
    if (current > 360.0f) current -= 360.0f;
    if (current < 0.0f) current += 360.0f;
    float delta = std::remainder(target - current, 360.0f); // the short way round, within +-180
    if (!std::isfinite(delta)) delta = 0.0f;
    yaw += std::fabs(delta) * f > std::fabs(delta) ? delta : delta * f;
    if (yaw >= 360.0f) yaw -= 360.0f;
    if (yaw < 0.0f) yaw += 360.0f;
    return yaw;
}

} // namespace

D3DXVECTOR3 CamTracks::SegmentPoint(int track, int segment, float u) const
{
    const CamKey* keys = &tracks[track].keys[3 * segment];
    const D3DXVECTOR3 points[4] = {keys[0].position, keys[1].position, keys[2].position, keys[3].position};
    return BezierPoint(u, points);
}

void CamTracks::ComputeArcLengths(int track)
{
    CamTrack& t = tracks[track];
    t.segmentCount = t.keyCount >= 1 ? (t.keyCount - 1) / 3 : 0;
    bool usable = t.segmentCount >= 1;
    for (int s = 0; s < t.segmentCount; ++s) {
        float length = 0.0f;
        D3DXVECTOR3 previous = SegmentPoint(track, s, 1.0f);
        for (int j = 1; j <= kCamArcSteps; ++j) {
            const D3DXVECTOR3 current = SegmentPoint(track, s, 1.0f - static_cast<float>(j) / kCamArcSteps);
            length += Distance(current, previous);
            previous = current;
        }
        t.segmentLength[s] = length;
        // Coincident keys measure a little rounding noise rather than 0: they count as 0.
        if (!(length > 0.0f) || !std::isfinite(length) || KeysCoincide(&t.keys[3 * s])) usable = false;
    }
    t.usable = usable ? 1 : 0;
}

void CamTracks::WritePathVertices(SceneVertex* out)
{
    constexpr D3DCOLOR kYellow = 0xFFFFFF00, kRed = 0xFFFF0000, kWhite = 0xFFFFFFFF;
    constexpr int kCurveVertices = 50;
    ComputeArcLengths(currentTrack);
    const CamTrack& t = tracks[currentTrack];
    const D3DXVECTOR3 none(0.0f, 0.0f, 0.0f);
    for (int s = 0; s < t.segmentCount; ++s) {
        SceneVertex* v = out + s * kCamPathVerticesPerSegment;
        const CamKey& start = t.keys[3 * s];
        const bool target = start.hasTarget == 1;
        const D3DCOLOR targetColour = target ? kRed : kYellow;
        v[0] = SceneVertex(start.position, none, 0.0f, 0.0f, kYellow);
        v[1] = SceneVertex(t.keys[3 * s + 1].position, none, 0.0f, 0.0f, kYellow);
        v[2] = SceneVertex(start.position, none, 0.0f, 0.0f, kYellow);
        v[3] = SceneVertex(target ? start.target : start.position, none, 0.0f, 0.0f, targetColour);
        v[4] = SceneVertex(start.position, none, 0.0f, 0.0f, targetColour);
        for (int i = 0; i < kCurveVertices; ++i) {
            const D3DXVECTOR3 p = SegmentPoint(currentTrack, s, 1.0f - static_cast<float>(i) / (kCurveVertices - 1));
            v[5 + i] = SceneVertex(p, p, 0.0f, 0.0f, kWhite);
        }
        v[55] = SceneVertex(t.keys[3 * s + 3].position, none, 0.0f, 0.0f, kYellow);
        v[56] = SceneVertex(t.keys[3 * s + 2].position, none, 0.0f, 0.0f, kYellow);
        v[57] = SceneVertex(t.keys[3 * s + 3].position, none, 0.0f, 0.0f, kYellow);
    }
}

void CamTracks::StartTrack(int track, int startSegment)
{
    currentTrack = track;
    finished = 0;
    distance = 0.0f;
    segment = startSegment;
    holdTimer = 0.0f;
    // An unusable track (or a segment outside it) is never travelled: the traveller keeps
    // its position and angles.
    if (!Travellable(track)) return;
    const CamTrack& t = tracks[track];
    if (startSegment < 0 || startSegment >= t.segmentCount) return;
    const CamKey& key = t.keys[3 * startSegment];
    holdTimer = HoldOf(key);
    position = SegmentPoint(track, startSegment, 1.0f);
    const D3DXVECTOR3 look = key.hasTarget == 1 && useTargets ? key.target
                                                              : SegmentPoint(track, startSegment, kStartLookParameter);
    D3DXVECTOR3 d;
    if (UnitDirection(position, look, &d)) DirectionAngles(d, &yaw, &pitch);
}

int CamTracks::Update(float dt)
{
    finished = 0;
    if (dt == 0.0f) return 0;
    if (!Travellable(currentTrack)) return 0;
    const CamTrack& t = tracks[currentTrack];
    int s = segment;
    if (s < 0 || s >= t.segmentCount) return 0;
    if (!std::isfinite(distance) || distance < 0.0f) distance = 0.0f;

    if (holdTimer > 0.0f) {
        holdTimer -= dt;
        if (holdTimer <= 0.0f) {
            dt = -holdTimer; // the part of the step the hold did not use
            holdTimer = 0.0f;
        }
    }
    if (!(holdTimer > 0.0f)) {
        holdTimer = 0.0f;
        const float startSpeed = t.keys[3 * s].speed;
        const float endSpeed = t.keys[3 * s + 3].speed;
        speed = startSpeed + (endSpeed - startSpeed) * distance / t.segmentLength[s];
        if (!(speed >= kMinimumSpeed)) speed = kMinimumSpeed;
        distance += dt * speed;
        int crossings = 0;
        while (distance > t.segmentLength[s]) {
            if (++crossings > kMaxSegmentCrossings) {
                distance = t.segmentLength[s];
                break;
            }
            distance -= t.segmentLength[s];
            ++s;
            if (s >= t.segmentCount) {
                s = 0;
                finished = 1;
            }
            holdTimer = HoldOf(t.keys[3 * s]);
        }
        segment = s;
    }

    // The walk by arc length: chords of 1/150 of the parameter from the segment's start.
    float sum = 0.0f, step = 0.0f;
    D3DXVECTOR3 previous = SegmentPoint(currentTrack, s, 1.0f);
    int j = -1;
    while (sum < distance && j < kCamArcSteps) {
        ++j;
        const D3DXVECTOR3 current = SegmentPoint(currentTrack, s, 1.0f - static_cast<float>(j) / kCamArcSteps);
        step = Distance(current, previous);
        sum += step;
        previous = current;
    }
    float u = 0.0f; // no step taken at distance 0: the segment's start
    if (j >= 0) {
        const float fraction = step > 0.0f ? (distance - (sum - step)) / step : 0.0f;
        u = static_cast<float>(j - 1) + fraction;
        if (u < 0.0f) u = 0.0f;
        if (u > kCamArcSteps) u = kCamArcSteps;
    }
    position = SegmentPoint(currentTrack, s, 1.0f - u / kCamArcSteps);
    const CamKey& key = t.keys[3 * s];
    const D3DXVECTOR3 look = key.hasTarget == 1 && useTargets
                                 ? key.target
                                 : SegmentPoint(currentTrack, s, 1.0f - (u + kLookAheadSteps) / kCamArcSteps);

    D3DXVECTOR3 d;
    if (!UnitDirection(position, look, &d)) return 0; // no direction: the angles stay
    float targetYaw = yaw, targetPitch = pitch;
    DirectionAngles(d, &targetYaw, &targetPitch);
    const float f = dt * turnRate;
    pitch = SmoothPitch(pitch, targetPitch, f);
    yaw = SmoothYaw(yaw, targetYaw, f);
    return 0;
}
