// Loading the camera tracks and the line geometry of a track's path in the buffer pool.
#include <windows.h>

#include <vector>

#include "base/WholeFile.h"
#include "render/BufferPool.h"
#include "scene/tracks/CamTracks.h"

namespace {

// The path geometry of every track, then track 0 current again.
void BuildEveryPath(CamTracks& tracks, IDirect3DDevice8* device)
{
    for (int t = 0; t < tracks.trackCount && t < kMaxCamTracks; ++t) {
        tracks.currentTrack = t;
        tracks.BuildPathGeometry(device);
    }
    tracks.currentTrack = 0;
}

} // namespace

HRESULT CamTracks::Load(IDirect3DDevice8* device, const char* path, const void* block, size_t size)
{
    std::vector<uint8_t> file;
    if (block == nullptr) {
        if (!ReadWholeFile(path, &file)) return E_FAIL;
        block = file.data();
        size = file.size();
    }
    if (FAILED(ParseFile(block, size))) return E_FAIL;
    BuildEveryPath(*this, device);
    return 0;
}

HRESULT CamTracks::LoadText(const char* path, IDirect3DDevice8* device)
{
    if (FAILED(ParseText(path))) return E_FAIL;
    BuildEveryPath(*this, device);
    return 0;
}

void CamTracks::BuildPathGeometry(IDirect3DDevice8*)
{
    if (currentTrack < 0 || currentTrack >= kMaxCamTracks) return;
    CamTrack& track = tracks[currentTrack];
    if (track.keyCount < 2) return;
    track.segmentCount = (track.keyCount - 1) / 3;
    if (track.segmentCount == 0) {
        ComputeArcLengths(currentTrack); // no segment to draw, but the track is marked unusable
        return;
    }
    if (FAILED(g_BufferPool.CreateVertexBuffer(&track.pathBuffer, kSceneVertexFvf,
                                               kCamPathVerticesPerSegment * track.segmentCount))) {
        track.pathBuffer = ResourceHandle();
        ComputeArcLengths(currentTrack);
        return;
    }
    FillPathGeometry();
}

void CamTracks::FillPathGeometry()
{
    if (currentTrack < 0 || currentTrack >= kMaxCamTracks) return;
    CamTrack& track = tracks[currentTrack];
    if (track.keyCount <= 1) return;
    ComputeArcLengths(currentTrack);
    // The buffer must hold every segment: an edit may have added keys since it was made.
    const VertexBufferSlot* slot = g_BufferPool.VertexSlot(track.pathBuffer.id);
    const UINT needed = sizeof(SceneVertex) * kCamPathVerticesPerSegment * static_cast<UINT>(track.segmentCount);
    if (slot == nullptr || slot->length < needed) return;
    SceneVertex* vertices = static_cast<SceneVertex*>(g_BufferPool.LockVertexBuffer(track.pathBuffer.id));
    if (vertices == nullptr) return;
    WritePathVertices(vertices);
    g_BufferPool.UnlockVertexBuffer(track.pathBuffer.id);
}
