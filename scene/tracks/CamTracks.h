#pragma once
// The recorded camera tracks of the town ("Data/Cam_Tracks.evd") and the one traveller that
// moves along a track by arc length. The camera's track shots and the map instances that
// ride tracks share the one object: each caller swaps its own traveller state in before
// Update and copies the results back after it.
//
// Where the work is done:
//   CamTracksFile.cpp    the binary and text forms: ParseFile, Serialize, Save, SaveText,
//                        ParseText (platform-free)
//   CamTracksMotion.cpp  arc lengths, StartTrack, Update (platform-free)
//   CamTracksDevice.cpp  Load, LoadText, BuildPathGeometry, FillPathGeometry
//                        (Windows: pool buffers and the device)
//   CamTracksEditor.cpp  the track editor's rules (platform-free, CamTracksEditor.h)
//   CamTracksEditorDevice.cpp  the editor operations with their path geometry, PickKey,
//                        DrawPath (Windows)
//
// A track of n segments holds 3n + 1 keys: key 3s starts segment s, 3s + 1 and 3s + 2 are
// its control keys. BezierPoint over the four positions gives key 3s at t = 1 and key 3s + 3
// at t = 0, so the parameter runs from 1 down to 0 along the direction of travel.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "d3dx/D3dBase.h"
#include "d3dx/D3dxMath.h"
#include "render/Model.h"
#include "render/RenderRecords.h"
#include "render/ResourceHandle.h"

struct IDirect3DDevice8;

constexpr int kMaxCamTracks = 50;
constexpr int kMaxCamKeys = 150;
constexpr int kCamPathVerticesPerSegment = 58;
constexpr int kCamArcSteps = 150;          // chords per segment for the arc length and the walk
constexpr float kCamTurnRateCamera = 0.125f;
constexpr float kCamTurnRateObjects = 8.5f;

struct CamKey {
    D3DXVECTOR3 position;
    float hold;
    uint8_t hasTarget; // 1: target is meaningful
    D3DXVECTOR3 target;
    float speed;       // world units per scene time unit (100 ms)
};

struct CamTrack {
    int selectedKey;
    uint8_t loop;
    uint16_t keyCount;
    CamKey keys[kMaxCamKeys];
    float segmentLength[kMaxCamKeys];
    ResourceHandle pathBuffer;
    int segmentCount;
    uint8_t objectOnly;
    // Set at load: the track has at least one whole segment and every segment a positive arc
    // length, so the walk terminates and no direction is 0/0. Unusable tracks are never
    // travelled (no shot, no instance rides them).
    uint8_t usable;

    CamTrack();
};

class CamTracks {
public:
    CamTracks();

    // ---- Files (CamTracksFile.cpp, platform-free) ----------------------------------------
    // Reads the binary form. Refuses (E_FAIL, nothing changed) a block that ends early, more
    // than 50 tracks or 150 keys in a track; on success replaces every track, computes the
    // arc lengths and usability, and returns 0.
    HRESULT ParseFile(const void* data, size_t size);
    // The binary form of the tracks in use, byte for byte what ParseFile reads.
    std::vector<uint8_t> Serialize() const;
    // Writes Serialize() to path through a temporary file renamed over it; 0 or E_FAIL
    // (the old file is then left whole).
    HRESULT Save(const char* path) const;
    // The text form: one item a line; floats with 9 significant digits.
    HRESULT SaveText(const char* path) const;
    // Reads the text form (tokens separated by white space); E_FAIL and nothing changed
    // when the file cannot be opened or is malformed or over the capacities.
    HRESULT ParseText(const char* path);

    // ---- Device side (CamTracksDevice.cpp, Windows) --------------------------------------
    // From block (size bytes, stays the caller's) or, when block is NULL, from the file at
    // path. Builds every track's path geometry; 0 or E_FAIL.
    HRESULT Load(IDirect3DDevice8* device, const char* path, const void* block, size_t size);
    HRESULT LoadText(const char* path, IDirect3DDevice8* device);
    void BuildPathGeometry(IDirect3DDevice8* device); // of currentTrack
    void FillPathGeometry();
    void DrawPath(IDirect3DDevice8* device);

    // ---- Motion (CamTracksMotion.cpp, platform-free) -------------------------------------
    // Arc length of every segment of track t (150 chords each) and its usable flag.
    void ComputeArcLengths(int track);
    // The 58 path vertices of every segment of the current track (58 x segmentCount records);
    // also computes the arc lengths.
    void WritePathVertices(SceneVertex* out);
    void StartTrack(int track, int segment);
    int Update(float dt);
    // B(u) on segment s of track t.
    D3DXVECTOR3 SegmentPoint(int track, int segment, float u) const;
    // Whether track names a loaded, usable track; any other index is no track to travel.
    bool Travellable(int track) const;

    // ---- Track editor (CamTracksEditor.cpp) ----------------------------------------------
    void AddTrack(IDirect3DDevice8* device, float x, float y, float z);
    void DeleteTrack(IDirect3DDevice8* device);
    void NextTrack(IDirect3DDevice8* device);
    void PreviousTrack(IDirect3DDevice8* device);
    void ToggleObjectOnly();
    void ToggleLoop();
    void SelectNextKey();
    void SelectPreviousKey();
    void PickKey(IDirect3DDevice8* device, float mouseX, float mouseY);
    void InsertKey(IDirect3DDevice8* device, float x, float y, float z);
    void DeleteSelectedKey(IDirect3DDevice8* device);
    void MoveSelectedKey(IDirect3DDevice8* device, float dx, float dy, float dz);
    void SetSelectedKeyPosition(IDirect3DDevice8* device, float x, float y, float z);
    void ToggleTarget();
    void SetTarget(float x, float y, float z);
    void ChangeHold(float delta);
    void ChangeSpeed(float delta);
    void SetSpeed(float value);
    void VisitTracks();

    // ---- Fields, in this order ---------------------------------------------------------
    uint8_t useTargets;
    float speed;
    float distance;
    float turnRate;
    uint8_t showKeys;
    int segment;
    int trackCount;
    int currentTrack;
    CamTrack tracks[kMaxCamTracks];
    float yaw;
    float pitch;
    int editorAxis;
    Model marker;
    int pathHighlight;
    D3DXVECTOR3 position;
    float holdTimer;
    int finished;
    float cameraDistance;
};

extern CamTracks g_CamTracks;
