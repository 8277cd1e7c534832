// The road editor's device side: the mouse with the pick through the device's matrices, the
// overlay of the selected road, and the text import with its textures from disk.
#include <windows.h>

#include "base/PlainFileName.h"
#include "render/BufferPool.h"
#include "render/DeviceGeometry.h"
#include "render/TextureManager.h"
#include "scene/roads/RoadManager.h"

namespace {

constexpr D3DCOLOR kSelectedAmbient = 0xFFFF00FF;
constexpr D3DCOLOR kOnCurveAmbient = 0xFF00FF00;
constexpr D3DCOLOR kHandleAmbient = 0xFF00FFFF;

}  // namespace

void RoadManager::OnMouse(IDirect3DDevice8* device, const EditorMouseState* mouse, uint32_t, float cursorX,
                          float cursorY) {
    if (!editMode || !mouse || selectedRoad < 0 || selectedRoad >= roadCount) return;
    ApplyMouseMotion(*mouse);
    if (!mouse->buttons[0]) return;
    roads[selectedRoad].selectedPoint = PickPoint(DeviceWorldViewProjection(device), cursorX, cursorY);
}

void RoadManager::DrawEditorOverlay(IDirect3DDevice8* device) {
    if (selectedRoad < 0 || selectedRoad >= roadCount) return;
    const Road& road = roads[selectedRoad];
    if (road.pointCount > 1 && road.segmentCount > 0) {
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->SetTexture(0, nullptr);
        if (SUCCEEDED(g_BufferPool.SetStream(0, road.outlineBuffer.id)))
            device->DrawPrimitive(D3DPT_LINESTRIP, 0, kRoadOutlineVerticesPerSegment * road.segmentCount - 1);
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
    }
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    // A loop's last point is its first again.
    const int drawn = road.closed ? road.pointCount - 1 : road.pointCount;
    for (int j = 0; j < drawn; ++j) {
        const RoadPoint& at = road.builtPoints[j];
        const bool selected = j == road.selectedPoint;
        device->SetRenderState(D3DRS_AMBIENT, selected ? kSelectedAmbient : (j % 3 == 0 ? kOnCurveAmbient : kHandleAmbient));
        marker.SetPosition(at.x, at.y, at.z);
        if (selected) {
            marker.showAxes = 1;
            marker.selectedAxis = selectedAxis;
        }
        marker.Render(device);
        marker.showAxes = 0;
        marker.selectedAxis = 0;
    }
}

HRESULT RoadManager::ImportText() {
    if (FAILED(ParseText(kRoadTextPath))) return E_FAIL;
    for (int r = 0; r < roadCount; ++r) {
        Road& road = roads[r];
        // The reader refuses names with a folder part; the disk path is never built from one.
        const TextureRef named = road.texture;
        road.texture = IsPlainFileName(named.name) ? g_TextureManager.LoadFromFile(named.name, kRoadTextureFolder, true)
                                                   : TextureRef();
    }
    return 0;
}
