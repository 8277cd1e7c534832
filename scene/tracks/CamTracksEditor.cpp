// The track editor's rules. Keys 0, 3, 6, ... are end keys, the others control keys; a
// closed track's last key lies on its first, and a change to key 0 is mirrored onto it.
#include "scene/tracks/CamTracksEditor.h"

#include <cstring>

#include "scene/EditorGeometry.h"

namespace {

constexpr float kControlKeyDistance = 7.0f;
constexpr float kNewTrackSpeed = 0.75f;
constexpr float kInsertedKeySpeed = 0.75f;
constexpr float kAppendedKeySpeed = 5.75f;
constexpr float kMaxHold = 100.0f;
constexpr float kMaxChangedSpeed = 125.0f;
constexpr float kMaxSetSpeed = 35.0f;
constexpr float kPickHalfSize = 2.0f;
constexpr float kPickFarthestDepth = 500000.0f;

bool IsEndKey(int key) { return key % 3 == 0; }

CamKey MakeKey(const D3DXVECTOR3& position, float speed) {
    CamKey key{};
    key.position = position;
    key.target = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    key.speed = speed;
    return key;
}

// The selected key when it is an end key, else -1.
int SelectedEndKey(const CamTracks& tracks) {
    const int sel = SelectedEditKey(tracks);
    return sel >= 0 && IsEndKey(sel) ? sel : -1;
}

void InsertKeys(CamTrack& track, int at, const CamKey* keys, int count) {
    std::memmove(&track.keys[at + count], &track.keys[at], sizeof(CamKey) * (track.keyCount - at));
    std::memcpy(&track.keys[at], keys, sizeof(CamKey) * count);
    track.keyCount = static_cast<uint16_t>(track.keyCount + count);
}

void RemoveKeys(CamTrack& track, int first, int count) {
    std::memmove(&track.keys[first], &track.keys[first + count], sizeof(CamKey) * (track.keyCount - first - count));
    track.keyCount = static_cast<uint16_t>(track.keyCount - count);
}

void CloseTrack(CamTrack& track) {
    const int n = track.keyCount;
    CloseChain(track.keys[0].position, track.keys[1].position, &track.keys[n - 2].position,
               &track.keys[n - 1].position);
}

// After control key k moved: its partner across the end key follows.
void KeepJointSmooth(CamTrack& track, int k) {
    HandlePartner h;
    if (!FindHandlePartner(k, track.keyCount, track.loop != 0, &h)) return;
    const CamKey* keys = track.keys;
    AimAcrossJoint(keys[h.base].position, keys[h.to].position - keys[h.from].position,
                   &track.keys[h.opposite].position);
}

// Applies change to the selected end key and, on a closed track, mirrors it from key 0 onto
// the last key.
template <typename Change>
void ChangeEndKey(CamTracks& tracks, Change change) {
    const int sel = SelectedEndKey(tracks);
    if (sel < 0) return;
    CamTrack& track = *CurrentEditTrack(tracks);
    change(track.keys[sel]);
    if (sel == 0 && track.loop && track.keyCount > 1) change(track.keys[track.keyCount - 1]);
}

float Clamp(float value, float low, float high) { return value < low ? low : (value > high ? high : value); }

// The current track's keys changed: its segment count, arc lengths and usability follow at
// once, also where no path geometry is built (a track without a whole segment).
bool KeysChanged(CamTracks& tracks) {
    tracks.ComputeArcLengths(tracks.currentTrack);
    return true;
}

}  // namespace

CamTrack* CurrentEditTrack(CamTracks& tracks) {
    if (tracks.currentTrack < 0 || tracks.currentTrack >= tracks.trackCount) return nullptr;
    return &tracks.tracks[tracks.currentTrack];
}

int SelectedEditKey(const CamTracks& tracks) {
    if (tracks.currentTrack < 0 || tracks.currentTrack >= tracks.trackCount) return -1;
    const CamTrack& track = tracks.tracks[tracks.currentTrack];
    return track.selectedKey >= 0 && track.selectedKey < track.keyCount ? track.selectedKey : -1;
}

bool EditAddTrack(CamTracks& tracks, const D3DXVECTOR3& position) {
    if (tracks.trackCount >= kMaxCamTracks) return false;
    CamTrack& track = tracks.tracks[tracks.trackCount];
    tracks.currentTrack = tracks.trackCount++;
    track.loop = 0;
    track.keyCount = 1;
    track.keys[0] = MakeKey(position, kNewTrackSpeed);
    // The slot keeps its selection, but one past the lone key would name no key.
    if (track.selectedKey != -1) track.selectedKey = 0;
    return KeysChanged(tracks);
}

bool EditDeleteTrack(CamTracks& tracks) {
    if (!CurrentEditTrack(tracks)) return false;
    // The freed record keeps the deleted track's buffer, so no two records share a slot.
    const ResourceHandle freed = tracks.tracks[tracks.currentTrack].pathBuffer;
    for (int t = tracks.currentTrack; t + 1 < tracks.trackCount; ++t) tracks.tracks[t] = tracks.tracks[t + 1];
    --tracks.trackCount;
    tracks.tracks[tracks.trackCount].pathBuffer = freed;
    if (tracks.currentTrack > tracks.trackCount - 1) tracks.currentTrack = tracks.trackCount - 1;
    if (tracks.currentTrack < 0) tracks.currentTrack = 0;
    return true;
}

bool EditStepTrack(CamTracks& tracks, int step) {
    if (tracks.trackCount <= 0) return false;
    int next = tracks.currentTrack + step;
    if (next >= tracks.trackCount) next = 0;
    if (next < 0) next = tracks.trackCount - 1;
    tracks.currentTrack = next;
    return true;
}

bool EditToggleLoop(CamTracks& tracks) {
    CamTrack* track = CurrentEditTrack(tracks);
    if (!track || track->keyCount <= 4) return false;
    track->loop = track->loop ? 0 : 1;
    if (track->loop) {
        CloseTrack(*track);
        track->keys[track->keyCount - 1].speed = track->keys[0].speed;
    }
    return KeysChanged(tracks);
}

bool EditInsertKey(CamTracks& tracks, const D3DXVECTOR3& position) {
    const int sel = SelectedEndKey(tracks);
    if (sel < 0) return false;
    CamTrack& track = *CurrentEditTrack(tracks);
    const int n = track.keyCount;
    if (n + 3 > kMaxCamKeys) return false;
    const CamKey* keys = track.keys;
    CamKey added[3];
    if (sel == n - 1) {
        const D3DXVECTOR3 last = keys[sel].position;
        // The segment leaves the old end along its incoming control key; a lone key or one
        // whose control key sits on it heads straight for the new end instead.
        D3DXVECTOR3 leaving, arriving;
        if (!UnitDirection(position - last, &arriving)) return false;
        if (sel == 0 || !UnitDirection(last - keys[sel - 1].position, &leaving)) leaving = arriving;
        added[0] = MakeKey(last + leaving * kControlKeyDistance, 0.0f);
        added[1] = MakeKey(position - arriving * kControlKeyDistance, 0.0f);
        added[2] = MakeKey(position, kAppendedKeySpeed);
        InsertKeys(track, n, added, 3);
        track.selectedKey = n + 2;
        return KeysChanged(tracks);
    }
    if (sel + 3 >= n) return false; // no next end key to aim along
    D3DXVECTOR3 along;
    if (!UnitDirection(keys[sel + 3].position - keys[sel].position, &along)) return false;
    added[0] = MakeKey(position - along * kControlKeyDistance, 0.0f);
    added[1] = MakeKey(position, kInsertedKeySpeed);
    added[2] = MakeKey(position + along * kControlKeyDistance, 0.0f);
    InsertKeys(track, sel + 2, added, 3);
    track.selectedKey = sel + 3;
    return KeysChanged(tracks);
}

bool EditDeleteSelectedKey(CamTracks& tracks) {
    const int sel = SelectedEndKey(tracks);
    if (sel < 0) return false;
    CamTrack& track = *CurrentEditTrack(tracks);
    const int n = track.keyCount;
    // Three keys must be there to remove, and a loop keeps at least seven.
    if (n < 4 || (track.loop && n <= 7)) return false;
    const int first = sel == 0 ? 0 : (sel == n - 1 ? n - 3 : sel - 1);
    RemoveKeys(track, first, 3);
    if (first == 0 && track.loop) CloseTrack(track);
    if (track.selectedKey >= track.keyCount) track.selectedKey = track.keyCount - 1;
    return KeysChanged(tracks);
}

bool EditMoveSelectedKey(CamTracks& tracks, const D3DXVECTOR3& delta, bool* movedControlKey) {
    const int sel = SelectedEditKey(tracks);
    *movedControlKey = false;
    if (sel < 0) return false;
    CamTrack& track = *CurrentEditTrack(tracks);
    const int n = track.keyCount;
    CamKey* keys = track.keys;
    keys[sel].position += delta;
    if (!IsEndKey(sel)) {
        *movedControlKey = true;
        KeepJointSmooth(track, sel);
        return KeysChanged(tracks);
    }
    if (sel > 0) keys[sel - 1].position += delta;
    if (sel + 1 < n) keys[sel + 1].position += delta;
    if (sel == 0 && track.loop && n > 2) {
        keys[n - 1].position += delta;
        keys[n - 2].position += delta;
    }
    return KeysChanged(tracks);
}

bool EditToggleTarget(CamTracks& tracks) {
    const int sel = SelectedEndKey(tracks);
    if (sel < 0) return false;
    CamKey& key = CurrentEditTrack(tracks)->keys[sel];
    key.hasTarget = key.hasTarget ? 0 : 1;
    return true;
}

bool EditSetTarget(CamTracks& tracks, const D3DXVECTOR3& target) {
    const int sel = SelectedEndKey(tracks);
    if (sel < 0) return false;
    CamKey& key = CurrentEditTrack(tracks)->keys[sel];
    if (!key.hasTarget) return false;
    key.target = target;
    return true;
}

int PickTrackKey(const CamTracks& tracks, const D3DMATRIX& worldViewProjection, float halfWidth,
                 float halfHeight, float x, float y) {
    if (tracks.currentTrack < 0 || tracks.currentTrack >= tracks.trackCount) return -1;
    const CamTrack& track = tracks.tracks[tracks.currentTrack];
    const int pickable = track.loop ? track.keyCount - 1 : track.keyCount;
    int picked = -1;
    float nearest = kPickFarthestDepth;
    for (int k = 0; k < pickable; ++k) {
        float depth;
        if (PickSquareHit(worldViewProjection, track.keys[k].position, kPickHalfSize, halfWidth, halfHeight, x, y,
                          &depth) &&
            depth < nearest) {
            nearest = depth;
            picked = k;
        }
    }
    return picked;
}

void CamTracks::ToggleObjectOnly() {
    CamTrack* track = CurrentEditTrack(*this);
    if (track) track->objectOnly = track->objectOnly ? 0 : 1;
}

// On a closed track the last key is key 0 again and is never selected.
void CamTracks::SelectNextKey() {
    CamTrack* track = CurrentEditTrack(*this);
    if (!track) return;
    const int selectable = track->loop ? track->keyCount - 1 : track->keyCount;
    if (selectable <= 0) return;
    track->selectedKey = track->selectedKey + 1 >= selectable ? 0 : track->selectedKey + 1;
}

void CamTracks::SelectPreviousKey() {
    CamTrack* track = CurrentEditTrack(*this);
    if (!track) return;
    const int selectable = track->loop ? track->keyCount - 1 : track->keyCount;
    if (selectable <= 0) return;
    int previous = track->selectedKey - 1;
    if (previous < 0 || previous >= selectable) previous = selectable - 1;
    track->selectedKey = previous;
}

void CamTracks::ChangeHold(float delta) {
    ChangeEndKey(*this, [delta](CamKey& key) { key.hold = Clamp(key.hold + delta, 0.0f, kMaxHold); });
}

void CamTracks::ChangeSpeed(float delta) {
    ChangeEndKey(*this, [delta](CamKey& key) { key.speed = Clamp(key.speed + delta, 0.0f, kMaxChangedSpeed); });
}

void CamTracks::SetSpeed(float value) {
    ChangeEndKey(*this, [value](CamKey& key) { key.speed = Clamp(value, 0.0f, kMaxSetSpeed); });
}

// Nothing to visit: the tracks hold no per-key state outside their records.
void CamTracks::VisitTracks() {}
