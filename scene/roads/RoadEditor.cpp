// The road editor's rules: key commands, point motion, widths and texture lengths. Every
// change sets rebuildCount to 2 so the next two updates rebuild ribbons and outlines.
// Commands that would pass 25 roads or 150 points are refused, and no direction is taken
// from a vector too short to have one.
#include <cstring>

#include "scene/EditorGeometry.h"
#include "scene/roads/RoadManager.h"
#include "scene/shots/ShotDirector.h"

namespace {

constexpr int kEditorRebuilds = 2;
constexpr float kMouseMoveScale = 0.25f;
constexpr float kMouseWidthScale = 0.005f;
constexpr float kMouseTextureLengthScale = 0.015f;
constexpr float kMinWidth = 0.1f;
constexpr float kHandleLength = 7.0f;
constexpr float kAppendedWidth = 10.0f;
constexpr float kNewRoadTextureLength = 120.0f;
constexpr float kPickHalfSize = 2.0f;
constexpr float kViewportHalf = 0.5f;
constexpr uint8_t kKeyDown = 0x80;

// DirectInput scan codes of the editor's keys.
enum ScanCode : uint32_t {
    kKeyT = 0x14, kKeyY = 0x15, kKeyU = 0x16, kKeyI = 0x17, kKeyO = 0x18, kKeyP = 0x19,
    kKeyF = 0x21, kKeyG = 0x22, kKeyH = 0x23, kKeyJ = 0x24,
    kKeyZ = 0x2C, kKeyX = 0x2D, kKeyC = 0x2E, kKeyV = 0x2F, kKeyB = 0x30, kKeyM = 0x32,
};

void SetPosition(RoadPoint& p, const D3DXVECTOR3& v) {
    p.x = v.x;
    p.y = v.y;
    p.z = v.z;
}

void Translate(RoadPoint& p, const D3DXVECTOR3& d) { SetPosition(p, PositionOf(p) + d); }

bool IsOnCurve(int index) { return index % 3 == 0; }

// The selected point when it names one of the road's points, else -1.
int SelectedIndex(const Road& road) {
    return road.selectedPoint >= 0 && road.selectedPoint < road.pointCount ? road.selectedPoint : -1;
}

// After handle o moved: the opposite handle across its joint follows.
void KeepJointSmooth(Road& road, int o) {
    HandlePartner h;
    if (!FindHandlePartner(o, road.pointCount, road.closed != 0, &h)) return;
    RoadPoint* p = road.points;
    D3DXVECTOR3 opposite = PositionOf(p[h.opposite]);
    AimAcrossJoint(PositionOf(p[h.base]), PositionOf(p[h.to]) - PositionOf(p[h.from]), &opposite);
    SetPosition(p[h.opposite], opposite);
}

void CloseLoop(Road& road) {
    RoadPoint* p = road.points;
    const int pc = road.pointCount;
    D3DXVECTOR3 lastHandle = PositionOf(p[pc - 2]);
    D3DXVECTOR3 last = PositionOf(p[pc - 1]);
    CloseChain(PositionOf(p[0]), PositionOf(p[1]), &lastHandle, &last);
    SetPosition(p[pc - 2], lastHandle);
    SetPosition(p[pc - 1], last);
}

void RemovePoints(Road& road, int first, int count) {
    std::memmove(&road.points[first], &road.points[first + count],
                 sizeof(RoadPoint) * (road.pointCount - first - count));
    road.pointCount = static_cast<uint16_t>(road.pointCount - count);
}

void InsertCopies(Road& road, int at, int count) {
    std::memmove(&road.points[at + count], &road.points[at], sizeof(RoadPoint) * (road.pointCount - at));
    for (int i = 1; i < count; ++i) road.points[at + i] = road.points[at];
    road.pointCount = static_cast<uint16_t>(road.pointCount + count);
}

// Y: the selected on-curve point goes with its two handles (the first or last segment at the
// ends). Three points must remain removable, and a loop keeps at least seven.
void DeleteSelectedPoint(Road& road) {
    const int sel = SelectedIndex(road);
    const int pc = road.pointCount;
    if (sel < 0 || !IsOnCurve(sel) || pc < 4 || (road.closed && pc <= 7)) return;
    const int first = sel == 0 ? 0 : (sel == pc - 1 ? pc - 3 : sel - 1);
    RemovePoints(road, first, 3);
    if (first == 0 && road.closed) CloseLoop(road);
    if (road.selectedPoint > road.pointCount - 1) road.selectedPoint = road.pointCount - 1;
}

// U: the selected point to the camera; an on-curve point carries its handles along.
void MoveSelectedToEye(Road& road, const D3DXVECTOR3& eye) {
    const int sel = SelectedIndex(road);
    if (sel < 0) return;
    RoadPoint* p = road.points;
    const int pc = road.pointCount;
    if (!IsOnCurve(sel)) {
        SetPosition(p[sel], eye);
        KeepJointSmooth(road, sel);
        return;
    }
    const D3DXVECTOR3 delta = eye - PositionOf(p[sel]);
    SetPosition(p[sel], eye);
    if (sel > 0) Translate(p[sel - 1], delta);
    if (sel < pc - 1) Translate(p[sel + 1], delta);
    if (sel == 0 && road.closed && pc > 2) {
        SetPosition(p[pc - 1], eye);
        Translate(p[pc - 2], delta);
    }
}

// P: a segment after the selected on-curve point ending at the camera (appended at the end)
// or through the camera (in the middle). Refused when it would pass 150 points or when the
// new point lies on a point its handles would have to aim from.
void InsertSegment(Road& road, const D3DXVECTOR3& eye) {
    const int sel = SelectedIndex(road);
    const int pc = road.pointCount;
    if (sel < 0 || !IsOnCurve(sel) || pc + 3 > kMaxRoadPoints) return;
    RoadPoint* p = road.points;
    const bool append = sel == pc - 1;
    const int at = append ? pc : sel + 2;
    if (!append && at + 1 >= pc) return; // no next on-curve point to aim at
    // Directions come from the points as they are before the insertion.
    D3DXVECTOR3 towardEnd, incoming, along;
    if (append && at == 1) {
        if (!UnitDirection(PositionOf(p[0]) - eye, &towardEnd)) return;
    } else if (append) {
        if (!UnitDirection(PositionOf(p[at - 1]) - eye, &towardEnd)) return;
        // An incoming handle on its end point gives no direction: head for the camera.
        if (!UnitDirection(PositionOf(p[at - 1]) - PositionOf(p[at - 2]), &incoming) &&
            !UnitDirection(eye - PositionOf(p[at - 1]), &incoming)) return;
    } else {
        if (!UnitDirection(PositionOf(p[at + 1]) - PositionOf(p[at - 2]), &along)) return;
    }
    InsertCopies(road, at, 3);
    if (append) {
        SetPosition(p[at + 2], eye);
        p[at + 2].width = kAppendedWidth;
        road.selectedPoint = at + 2;
        if (at == 1) {
            SetPosition(p[2], eye + towardEnd * kHandleLength);
            SetPosition(p[1], PositionOf(p[2]) - towardEnd * kHandleLength);
        } else {
            SetPosition(p[at + 1], eye + towardEnd * kHandleLength);
            SetPosition(p[at], PositionOf(p[at - 1]) + incoming * kHandleLength);
        }
    } else {
        SetPosition(p[at], eye - along * kHandleLength);
        SetPosition(p[at + 1], eye);
        SetPosition(p[at + 2], eye + along * kHandleLength);
        road.selectedPoint = at + 1;
    }
}

void SelectNextPoint(Road& road) {
    if (road.pointCount == 0) return;
    road.selectedPoint = road.selectedPoint + 1 >= road.pointCount ? 0 : road.selectedPoint + 1;
}

void SelectPreviousPoint(Road& road) {
    if (road.pointCount == 0) return;
    road.selectedPoint = road.selectedPoint - 1 < 0 ? road.pointCount - 1 : road.selectedPoint - 1;
}

void ToggleLoop(Road& road) {
    if (road.pointCount <= 4) return;
    road.closed = road.closed ? 0 : 1;
    if (road.closed) CloseLoop(road);
}

}  // namespace

void RoadManager::MoveSelectedPoint(float dx, float dy, float dz) {
    rebuildCount = kEditorRebuilds;
    if (selectedRoad < 0 || selectedRoad >= roadCount) return;
    Road& road = roads[selectedRoad];
    const int sel = SelectedIndex(road);
    if (sel < 0) return;
    RoadPoint* p = road.points;
    const int pc = road.pointCount;
    const D3DXVECTOR3 delta(dx, dy, dz);
    Translate(p[sel], delta);
    if (IsOnCurve(sel) && pc > 1) {
        const int lastOnCurve = 3 * ((pc - 1) / 3);
        if (sel > 0) Translate(p[sel - 1], delta);
        if (sel < lastOnCurve) Translate(p[sel + 1], delta);
        if (sel == 0 && road.closed) {
            Translate(p[pc - 1], delta);
            Translate(p[pc - 2], delta);
        }
    } else {
        KeepJointSmooth(road, sel);
    }
}

void RoadManager::ChangeWidth(float delta) {
    rebuildCount = kEditorRebuilds;
    if (selectedRoad < 0 || selectedRoad >= roadCount) return;
    Road& road = roads[selectedRoad];
    const int sel = SelectedIndex(road);
    if (sel < 0 || !IsOnCurve(sel)) return;
    float& width = road.points[sel].width;
    width += delta;
    if (width < kMinWidth) width = kMinWidth;
}

void RoadManager::ChangeTextureLength(float delta) {
    rebuildCount = kEditorRebuilds;
    if (selectedRoad < 0 || selectedRoad >= roadCount) return;
    float& length = roads[selectedRoad].textureLength;
    length += delta;
    if (length < kMinRoadTextureLength) length = kMinRoadTextureLength;
}

void RoadManager::ApplyMouseMotion(const EditorMouseState& mouse) {
    if (!editMode || selectedRoad < 0 || selectedRoad >= roadCount) return;
    if (roads[selectedRoad].selectedPoint != -1) {
        const float x = moveX && mouse.lX != 0 ? mouse.lX * kMouseMoveScale : 0.0f;
        const float y = moveY && mouse.lY != 0 ? mouse.lY * kMouseMoveScale : 0.0f;
        // Depth follows the horizontal motion too.
        const float z = moveZ && mouse.lX != 0 ? mouse.lX * kMouseMoveScale : 0.0f;
        if (x != 0.0f || y != 0.0f || z != 0.0f) MoveSelectedPoint(x, y, z);
        if (adjustWidth && mouse.lZ != 0) ChangeWidth(mouse.lZ * kMouseWidthScale);
    }
    if (adjustTextureLength && mouse.lZ != 0) ChangeTextureLength(mouse.lZ * kMouseTextureLengthScale);
}

int RoadManager::PickPoint(const D3DMATRIX& worldViewProjection, float cursorX, float cursorY) const {
    if (selectedRoad < 0 || selectedRoad >= roadCount) return -1;
    const Road& road = roads[selectedRoad];
    int picked = -1;
    for (int j = 0; j < road.pointCount; ++j) {
        if (road.closed && j == road.pointCount - 1) continue;
        const RoadPoint& b = road.builtPoints[j];
        float depth;
        if (PickSquareHit(worldViewProjection, PositionOf(b), kPickHalfSize, kViewportHalf,
                          kViewportHalf, cursorX, cursorY, &depth)) {
            picked = j;
        }
    }
    return picked;
}

void RoadManager::OnKeys(const uint8_t keyState[256], const EditorKeyEvent* events, uint32_t count) {
    if (!editMode) return;
    selectedAxis = 0;
    moveX = (keyState[kKeyZ] & kKeyDown) ? 1 : 0;
    if (moveX) selectedAxis = 1;
    moveY = (keyState[kKeyX] & kKeyDown) ? 1 : 0;
    if (moveY) selectedAxis = 2;
    moveZ = (keyState[kKeyC] & kKeyDown) ? 1 : 0;
    if (moveZ) selectedAxis = 3;
    adjustWidth = (keyState[kKeyV] & kKeyDown) ? 1 : 0;
    adjustTextureLength = (keyState[kKeyM] & kKeyDown) ? 1 : 0;

    for (uint32_t i = 0; i < count; ++i) {
        if (!(events[i].data & kKeyDown)) continue;
        const uint32_t key = events[i].offset;
        const D3DXVECTOR3 eye = g_CameraEye;
        if (key == kKeyG) {
            if (roadCount >= kMaxRoads) continue;
            Road& road = roads[roadCount];
            selectedRoad = roadCount++;
            road.closed = 0;
            road.pointCount = 1;
            road.segmentCount = 0;
            SetPosition(road.points[0], eye);
            road.selectedPoint = 0;
            road.textureLength = kNewRoadTextureLength;
            std::strcpy(road.texture.name, "none");
            road.texture.index = -1;
            rebuildCount = kEditorRebuilds;
            continue;
        }
        if (selectedRoad < 0 || selectedRoad >= roadCount) continue;
        Road& road = roads[selectedRoad];
        switch (key) {
        case kKeyY: DeleteSelectedPoint(road); break;
        case kKeyU: MoveSelectedToEye(road, eye); break;
        case kKeyP: InsertSegment(road, eye); break;
        case kKeyO: SelectNextPoint(road); continue;
        case kKeyI: SelectPreviousPoint(road); continue;
        case kKeyT: ToggleLoop(road); break;
        case kKeyJ: selectedRoad = selectedRoad + 1 >= roadCount ? 0 : selectedRoad + 1; break;
        case kKeyH: selectedRoad = selectedRoad - 1 < 0 ? roadCount - 1 : selectedRoad - 1; break;
        case kKeyB: {
            const int sel = SelectedIndex(road);
            if (sel < 0 || !IsOnCurve(sel) || roadCount >= kMaxRoads) continue;
            Road& split = roads[roadCount++];
            split.selectedPoint = -1;
            split.ribbonBuffer = ResourceHandle();
            split.outlineBuffer = ResourceHandle();
            split.closed = road.closed;
            split.textureLength = road.textureLength;
            split.texture = road.texture;
            split.pointCount = static_cast<uint16_t>(road.pointCount - sel);
            std::memcpy(split.points, &road.points[sel], sizeof(RoadPoint) * split.pointCount);
            split.segmentCount = (split.pointCount - 1) / 3;
            road.closed = 0;
            road.pointCount = static_cast<uint16_t>(sel + 1);
            road.segmentCount = sel / 3;
            break;
        }
        case kKeyF:
            if (roadCount > 1) {
                // The freed record keeps the deleted road's buffers, so no two records ever
                // share a pool slot (a later new road rebuilds into its own).
                const ResourceHandle ribbon = road.ribbonBuffer;
                const ResourceHandle outline = road.outlineBuffer;
                for (int r = selectedRoad; r + 1 < roadCount; ++r) roads[r] = roads[r + 1];
                --roadCount;
                roads[roadCount].ribbonBuffer = ribbon;
                roads[roadCount].outlineBuffer = outline;
                if (selectedRoad > roadCount - 1) selectedRoad = roadCount - 1;
            }
            break;
        default: continue;
        }
        rebuildCount = kEditorRebuilds;
    }
}

// Nothing to tidy: the roads own no resources of their own.
void RoadManager::Cleanup() {}
