/*
 * Does the vector arithmetic behind picking points and keeping cubic handles aligned, without any
 * state of its own. FindHandlePartner only chooses indices; its caller passes the points they name
 * to AimAcrossJoint. That function and CloseChain both take their direction from UnitDirection and
 * keep the old handle length.
 */
#include "scene/EditorGeometry.h"

#include "render/RenderMath.h"

bool UnitDirection(const D3DXVECTOR3& v, D3DXVECTOR3* out) {
    const float length = VectorLength(&v);
    // Written as a negated comparison so that a NaN length is refused too.
    if (!(length >= kEditorMinLength)) return false;
    *out = v / length;
    return true;
}

bool PickSquareHit(const D3DMATRIX& m, const D3DXVECTOR3& p, float halfSize, float halfWidth, float halfHeight,
                   float x, float y, float* depth) {
    const float cx = p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41;
    const float cy = p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42;
    const float cz = p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43;
    const float cw = p.x * m._14 + p.y * m._24 + p.z * m._34 + m._44;
    *depth = cz;
    if (!(cz > 0.0f) || !(cw > 0.0f)) return false;
    // With cx 0, halfSize 1, cw 10 and halfWidth 320 the square runs from 288 to 352.
    const float left = ((cx - halfSize) / cw + 1.0f) * halfWidth;
    const float right = ((cx + halfSize) / cw + 1.0f) * halfWidth;
    const float top = (1.0f - (cy + halfSize) / cw) * halfHeight;
    const float bottom = (1.0f - (cy - halfSize) / cw) * halfHeight;
    return left < x && x < right && top < y && y < bottom;
}

bool FindHandlePartner(int moved, int count, bool closed, HandlePartner* out) {
    const int o = moved;
    if (count < 2 || o < 0 || o >= count) return false;
    // In a chain of 7, moving point 2 aims point 4 across joint 3; on a loop, 5 and 1 pair across
    // the shared end.
    if (o % 3 == 2 && o + 2 < count) {
        *out = {o + 2, o + 1, o, o + 1};
    } else if (o + 2 == count && closed) {
        *out = {1, 0, o, o + 1};
    } else if (o % 3 == 1 && o >= 3) {
        *out = {o - 2, o - 1, o, o - 1};
    } else if (o == 1 && closed) {
        *out = {count - 2, count - 1, 1, 0};
    } else {
        return false;
    }
    return true;
}

void AimAcrossJoint(const D3DXVECTOR3& base, const D3DXVECTOR3& direction, D3DXVECTOR3* opposite) {
    D3DXVECTOR3 unit;
    if (!UnitDirection(direction, &unit)) return;
    const D3DXVECTOR3 offset = *opposite - base;
    *opposite = base + unit * VectorLength(&offset);
}

void CloseChain(const D3DXVECTOR3& first, const D3DXVECTOR3& second, D3DXVECTOR3* lastHandle, D3DXVECTOR3* last) {
    // Taken before *last is overwritten, or the handle's old length would be lost.
    const D3DXVECTOR3 offset = *lastHandle - *last;
    D3DXVECTOR3 unit;
    if (UnitDirection(first - second, &unit)) {
        *lastHandle = first + unit * VectorLength(&offset);
    } else {
        *lastHandle = first + offset;
    }
    *last = first;
}
