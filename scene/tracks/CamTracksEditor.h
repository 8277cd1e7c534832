#pragma once
// The track editor's rules on the keys of the current track, without the device: each
// returns whether it changed anything, and the CamTracks operation of the same name (in
// CamTracksEditorDevice.cpp) then rebuilds or refills the path geometry. Operations that
// would pass 50 tracks or 150 keys are refused, selections over no items stay put, and no
// direction is taken from a vector too short to have one.

#include "d3dx/D3dxMath.h"
#include "scene/tracks/CamTracks.h"

// The current track, or NULL when there is none.
CamTrack* CurrentEditTrack(CamTracks& tracks);
// The selected key of the current track, -1 when none or out of range.
int SelectedEditKey(const CamTracks& tracks);

bool EditAddTrack(CamTracks& tracks, const D3DXVECTOR3& position);
bool EditDeleteTrack(CamTracks& tracks);
bool EditStepTrack(CamTracks& tracks, int step); // +1 next, -1 previous, wrapping
bool EditToggleLoop(CamTracks& tracks);
bool EditInsertKey(CamTracks& tracks, const D3DXVECTOR3& position);
bool EditDeleteSelectedKey(CamTracks& tracks);
// Moves the selected key by delta with the handle rules; *movedControlKey tells whether it
// was a control key.
bool EditMoveSelectedKey(CamTracks& tracks, const D3DXVECTOR3& delta, bool* movedControlKey);
bool EditToggleTarget(CamTracks& tracks);
bool EditSetTarget(CamTracks& tracks, const D3DXVECTOR3& target);

// The key under (x, y), in pixels of a viewport of the given half sizes, nearest the eye
// among the hits (not a loop's closing key); -1 when none.
int PickTrackKey(const CamTracks& tracks, const D3DMATRIX& worldViewProjection, float halfWidth,
                 float halfHeight, float x, float y);
