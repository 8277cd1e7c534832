// The map editor's device side: the instance pick with the device's matrices, the editor
// view around each instance's draw, the camera-facing billboard, the text form's loading of
// meshes and animations from disk, and reloading the textures.
#include <windows.h>

#include <cstdio>

#include "base/PlainFileName.h"
#include "render/BufferPool.h"
#include "render/DeviceGeometry.h"
#include "render/TextureManager.h"
#include "scene/map/SceneMap.h"
#include "scene/tracks/CamTracks.h"

namespace {

// The selected instance is highlighted by changing device lighting and its model's axis settings
// just before the draw, then resetting both just after it. The same closing step draws the track
// path of each instance that can ride one, using camTracks as shared drawing state. Picking feeds
// the device's matrices and viewport to PickInstanceIndex and moves both editor cursors. The
// billboard is rebuilt in its vertex buffer for every call, since it depends on the current view.
constexpr D3DCOLOR kSelectedAmbient = 0xFFFF00FF;
constexpr D3DCOLOR kEditorAmbient = 0xFF9B9B9B;
constexpr int kBillboardVertices = 6;
constexpr int kDiskPathLength = 2 * kMapNameLength;

Model* InstanceModel(SceneMap& map, int instance) {
    const int m = map.instances[instance].modelIndex;
    return m >= 0 && m < map.modelCount ? &map.models[m].model : nullptr;
}

// Both halves of the editor view ask this, so selectedInstance and playback must not change
// between them, or the highlight would stay on.
bool EditorHighlights(const SceneMap& map, int instance) {
    return instance == map.selectedInstance && !map.playback;
}

// folder + name, for a plain name that fits.
bool DiskPath(char* out, const char* folder, const char* name) {
    if (!IsPlainFileName(name)) return false;
    const int written = std::snprintf(out, kDiskPathLength, "%s%s", folder, name);
    return written > 0 && written < kDiskPathLength;
}

}  // namespace

// Call it while the device still holds the matrices the scene is seen with. An 800 by 600 viewport
// passes halves of 400 and 300. A miss clears the selection but keeps the current model.
void SceneMap::PickInstance(IDirect3DDevice8* device, float mouseX, float mouseY) {
    const D3DXMATRIX m = DeviceWorldViewProjection(device);
    D3DVIEWPORT8 viewport;
    device->GetViewport(&viewport);
    selectedInstance = PickInstanceIndex(m, viewport.Width * 0.5f, viewport.Height * 0.5f, mouseX, mouseY);
    if (selectedInstance != -1) currentModel = instances[selectedInstance].modelIndex;
}

void SceneMap::BeginEditorView(IDirect3DDevice8* device, int instance) {
    if (!EditorHighlights(*this, instance)) return;
    Model* model = InstanceModel(*this, instance);
    if (!model) return;
    // Direct3D applies the ambient colour only with lighting on, so the highlight needs both
    // states.
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_AMBIENT, kSelectedAmbient);
    model->showAxes = 1;
    model->selectedAxis = editorAxis;
}

void SceneMap::DrawEditorView(IDirect3DDevice8* device, int instance) {
    const bool highlighted = EditorHighlights(*this, instance);
    if (highlighted) {
        if (Model* model = InstanceModel(*this, instance)) {
            // Other instances may share this model, so its axes must be off again before the next
            // one is drawn.
            model->showAxes = 0;
            model->selectedAxis = 0;
        }
        // These are fixed editor values, not the states found before the highlight.
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_AMBIENT, kEditorAmbient);
    }
    const MapInstance& placed = instances[instance];
    if (playback || !camTracks || !camTracks->Travellable(placed.track)) return;
    // The path is drawn where the instance would ride it: shifted back by its offset.
    D3DXMATRIX savedWorld, shifted;
    device->GetTransform(D3DTS_WORLD, &savedWorld);
    D3DXMatrixIdentity(&shifted);
    // Subtracting the offset makes the path start at the instance: a key at x 10 with offset 6 is
    // drawn at x 4. The saved world matrix returns once the path is drawn.
    shifted._41 = -placed.trackOffset.x;
    shifted._42 = -placed.trackOffset.y;
    shifted._43 = -placed.trackOffset.z;
    device->SetTransform(D3DTS_WORLD, &shifted);
    // Keys are hidden for this path only, so the user's setting is saved and restored.
    // currentTrack is not restored here; Render does that after its loop.
    const uint8_t savedShowKeys = camTracks->showKeys;
    camTracks->currentTrack = placed.track;
    camTracks->showKeys = 0;
    camTracks->pathHighlight = instance == selectedInstance ? 1 : 0;
    camTracks->DrawPath(device);
    camTracks->pathHighlight = 0;
    camTracks->showKeys = savedShowKeys;
    device->SetTransform(D3DTS_WORLD, &savedWorld);
}

void SceneMap::DrawBillboard(IDirect3DDevice8* device, float x, float y, float z, float size, float alpha) {
    D3DXMATRIX view, inverse;
    device->GetTransform(D3DTS_VIEW, &view);
    // A view matrix without an inverse gives no camera axes, so nothing is drawn.
    if (!D3DXMatrixInverse(&inverse, nullptr, &view)) return;
    SceneVertex* vertices = static_cast<SceneVertex*>(g_BufferPool.LockVertexBuffer(billboardBuffer.id));
    if (!vertices) return;
    const float opacity = alpha < 0.0f ? 0.0f : (alpha > 255.0f ? 255.0f : alpha);
    // The multiplication moves the opacity into the top byte above plain white: 128 gives
    // 0x80FFFFFF. Without the clamp, larger values would overflow the byte.
    const D3DCOLOR colour = static_cast<D3DCOLOR>(opacity) * 0x1000000u + 0xFFFFFFu;
    for (int v = 0; v < kBillboardVertices; ++v) {
        // The quad's axes become the camera's: the rows of the inverse view's rotation.
        const SceneVertex& q = billboardQuad[v];
        SceneVertex out = q;
        // Each corner is turned, scaled, then moved to the centre. With an identity view, size 2
        // and centre (10, 0, 0), corner (1, 1, 0) becomes (12, 2, 0).
        out.x = (q.x * inverse._11 + q.y * inverse._21 + q.z * inverse._31) * size + x;
        out.y = (q.x * inverse._12 + q.y * inverse._22 + q.z * inverse._32) * size + y;
        out.z = (q.x * inverse._13 + q.y * inverse._23 + q.z * inverse._33) * size + z;
        out.colour = colour;
        vertices[v] = out;
    }
    // The buffer must be unlocked before the draw can use it.
    g_BufferPool.UnlockVertexBuffer(billboardBuffer.id);
    g_BufferPool.SetStream(0, billboardBuffer.id);
    g_TextureManager.SetTexture(0, billboardTexture);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // With depth writes off, the transparent parts do not hide things drawn later behind the
    // billboard.
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);
    // Lighting and depth writes end on and blending ends off, whatever they were before the call.
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

void SceneMap::LoadText(void*, const char* path) {
    // The parse fills the names and modelCount used below; if it fails, the current map and its
    // models stay.
    if (ParseText(path) != 0) return;
    for (int m = 0; m < modelCount; ++m) {
        MapModel& entry = models[m];
        std::snprintf(entry.meshFolder, sizeof entry.meshFolder, "%s", kMapMeshFolder);
        std::snprintf(entry.animFolder, sizeof entry.animFolder, "%s", kMapMeshFolder);
        // A fresh model, so no animation of an earlier map stays appended.
        entry.model = Model();
        char file[kDiskPathLength];
        if (DiskPath(file, entry.meshFolder, entry.meshName)) entry.model.Load(file, nullptr, 0);
        if (DiskPath(file, entry.animFolder, entry.animName)) entry.model.LoadAnimation(file, nullptr, 0);
        entry.model.LoadTextures();
    }
    currentModel = 0;
    selectedInstance = -1;
}

void SceneMap::ReloadTextures(int, int) {
    // Only slots below modelCount hold models of the current map, so the rest are left alone.
    for (int m = 0; m < modelCount; ++m) models[m].model.LoadTextures();
}
