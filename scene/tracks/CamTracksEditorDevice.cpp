// The track editor's operations with their path geometry, the key pick with the device's
// matrices, and the drawing of the current track's path and key markers.
#include <windows.h>

#include "render/BufferPool.h"
#include "render/DeviceGeometry.h"
#include "scene/tracks/CamTracks.h"
#include "scene/tracks/CamTracksEditor.h"

namespace {

constexpr D3DCOLOR kSelectedAmbient = 0xFFFF00FF;
constexpr D3DCOLOR kControlKeyAmbient = 0xFF00FFFF;

}  // namespace

// The new track starts with a lone key, and BuildPathGeometry returns below two keys, so no buffer
// is made until InsertKey has added a segment.
void CamTracks::AddTrack(IDirect3DDevice8* device, float x, float y, float z) {
    if (EditAddTrack(*this, D3DXVECTOR3(x, y, z))) BuildPathGeometry(device);
}

// The later tracks move down with their own buffers, whose geometry stays right.
void CamTracks::DeleteTrack(IDirect3DDevice8*) { EditDeleteTrack(*this); }

// Stepping past the last track wraps to track 0, and a single track steps onto itself. With no
// tracks EditStepTrack returns false and nothing is built.
void CamTracks::NextTrack(IDirect3DDevice8* device) {
    if (EditStepTrack(*this, 1)) BuildPathGeometry(device);
}

void CamTracks::PreviousTrack(IDirect3DDevice8* device) {
    if (EditStepTrack(*this, -1)) BuildPathGeometry(device);
}

// Closing a track moves keys but adds none, so the segment count stays and the existing buffer is
// refilled rather than made again.
void CamTracks::ToggleLoop() {
    if (EditToggleLoop(*this)) FillPathGeometry();
}

void CamTracks::PickKey(IDirect3DDevice8* device, float mouseX, float mouseY) {
    CamTrack* track = CurrentEditTrack(*this);
    if (!track) return;
    const D3DXMATRIX m = DeviceWorldViewProjection(device);
    D3DVIEWPORT8 viewport;
    device->GetViewport(&viewport);
    // A click that hits no key stores -1, which clears the selection.
    track->selectedKey = PickTrackKey(*this, m, viewport.Width * 0.5f, viewport.Height * 0.5f, mouseX, mouseY);
}

// Inserting and deleting change the segment count, so the buffer is made again.
void CamTracks::InsertKey(IDirect3DDevice8* device, float x, float y, float z) {
    // Each insertion adds three keys, that is one segment: 4 keys give (4 - 1) / 3 = 1 segment, 7
    // keys give 2.
    if (EditInsertKey(*this, D3DXVECTOR3(x, y, z))) BuildPathGeometry(device);
}

void CamTracks::DeleteSelectedKey(IDirect3DDevice8* device) {
    if (EditDeleteSelectedKey(*this)) BuildPathGeometry(device);
}

void CamTracks::MoveSelectedKey(IDirect3DDevice8*, float dx, float dy, float dz) {
    bool controlKey;
    if (EditMoveSelectedKey(*this, D3DXVECTOR3(dx, dy, dz), &controlKey)) FillPathGeometry();
}

void CamTracks::SetSelectedKeyPosition(IDirect3DDevice8*, float x, float y, float z) {
    const int sel = SelectedEditKey(*this);
    if (sel < 0) return;
    // The absolute position becomes a delta so that the handle rules of EditMoveSelectedKey apply
    // here too: an end key moved from x = 10 to x = 12 takes its neighbouring control keys along
    // by 2.
    const D3DXVECTOR3 delta = D3DXVECTOR3(x, y, z) - tracks[currentTrack].keys[sel].position;
    bool controlKey;
    if (EditMoveSelectedKey(*this, delta, &controlKey) && controlKey) FillPathGeometry();
}

// The path geometry holds a line from each segment's start key to its target, so switching a
// target changes vertices although no key moves.
void CamTracks::ToggleTarget() {
    if (EditToggleTarget(*this)) FillPathGeometry();
}

void CamTracks::SetTarget(float x, float y, float z) {
    if (EditSetTarget(*this, D3DXVECTOR3(x, y, z))) FillPathGeometry();
}

void CamTracks::DrawPath(IDirect3DDevice8* device) {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    if (pathHighlight) {
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        device->SetRenderState(D3DRS_AMBIENT, kSelectedAmbient);
    }
    const CamTrack* track = CurrentEditTrack(*this);
    if (!track) return;
    // The segment count must be tested: deleting keys can leave an old buffer on a track without a
    // segment, and a count of 0 would make the primitive count below -1. One strip serves all
    // segments because each segment's vertices end on the key where the next begin.
    if (track->keyCount > 1 && track->segmentCount > 0) {
        device->SetVertexShader(kSceneVertexFvf);
        device->SetTexture(0, nullptr);
        if (SUCCEEDED(g_BufferPool.SetStream(0, track->pathBuffer.id)))
            device->DrawPrimitive(D3DPT_LINESTRIP, 0, kCamPathVerticesPerSegment * track->segmentCount - 1);
    }
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    if (!showKeys) return;
    // A closed track's last key is key 0 again.
    const int drawn = track->loop ? track->keyCount - 1 : track->keyCount;
    for (int k = 0; k < drawn; ++k) {
        const D3DXVECTOR3& at = track->keys[k].position;
        // One marker object is moved to each key in turn, so whatever is set on it for one key
        // carries over to the next.
        marker.SetPosition(at.x, at.y, at.z);
        if (k == track->selectedKey) {
            device->SetRenderState(D3DRS_LIGHTING, TRUE);
            device->SetRenderState(D3DRS_AMBIENT, kSelectedAmbient);
            marker.showAxes = 1;
            marker.selectedAxis = editorAxis;
            marker.Render(device);
            device->SetRenderState(D3DRS_LIGHTING, FALSE);
            // Without this reset the keys drawn after the selected one would show axes as well.
            marker.showAxes = 0;
            marker.selectedAxis = 0;
        } else if (k % 3 != 0) {
            device->SetRenderState(D3DRS_LIGHTING, TRUE);
            device->SetRenderState(D3DRS_AMBIENT, kControlKeyAmbient);
            marker.Render(device);
            device->SetRenderState(D3DRS_LIGHTING, FALSE);
        } else {
            marker.Render(device);
        }
    }
}
