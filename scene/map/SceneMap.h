#pragma once
// The placed models of the town ("Data/Map.emp"): up to 50 models (a mesh with an optional
// animation) and 200 instances of them, each with its size, placement, orientation, draw
// distance and fog, some riding camera tracks, some the subjects of object shots.
//
// Where the work is done:
//   SceneMapFile.cpp    the binary and text forms: ParseFile, Serialize, Save, SaveText,
//                       the text reader's parsing (platform-free)
//   SceneMapUpdate.cpp  Init's reset, Update (track riding, animation time, the ground rule),
//                       the per-instance draw decisions (visibility, draw distance, fog)
//                       (platform-free)
//   SceneMapDevice.cpp  Load (meshes, animations and textures from the media archive),
//                       Render (Windows)
//   SceneMapEditor.cpp  the map editor operations (platform-free)
//   SceneMapEditorDevice.cpp  PickInstance, the editor view, DrawBillboard, LoadText,
//                       ReloadTextures (Windows)

#include <cstddef>
#include <cstdint>
#include <vector>

#include "d3dx/D3dBase.h"
#include "d3dx/D3dxMath.h"
#include "render/Model.h"
#include "render/RenderRecords.h"
#include "render/ResourceHandle.h"

struct IDirect3DDevice8;
class CamTracks;

constexpr int kMaxMapModels = 50;
constexpr int kMaxMapInstances = 200;
constexpr int kMapNameLength = 100;         // names up to 99 characters and the terminator
constexpr int kMapInstanceRecordBytes = 141;
extern const char kMapMeshFolder[];         // "Meshes\"
constexpr float kMapFogCeiling = 150.0f;    // an instance's own fog fades out up to this depth
constexpr float kSceneFogStart = 20.0f;     // the scene's fog, put back after an instance's own
constexpr float kSceneFogEnd = 150.0f;
constexpr D3DCOLOR kSceneFogColour = 0xFF0F88C8;

// The fog states an instance's own fog sets before it is drawn; set false: none.
struct MapFogStates {
    bool set;
    float start;
    float end;
    D3DCOLOR colour;
};

struct MapModel {
    Model model;
    char meshFolder[kMapNameLength];
    char meshName[kMapNameLength];
    char animFolder[kMapNameLength];
    char animName[kMapNameLength];          // "none": no animation
    int alphaRef;

    MapModel();
    MapModel& operator=(const MapModel& other); // the model, the four names and alphaRef
};

struct MapInstance {
    D3DXVECTOR3 position;
    float size;
    float fogStart;        // -1: no own fog
    float fogEnd;
    float drawDistance;    // -1: always drawn
    int32_t reserved1;
    D3DXMATRIX rotation;
    int modelIndex;
    float radius;          // run time
    float animTime;        // milliseconds; the file gives its start
    int startSegment;
    int segment;           // run time
    float distance;        // run time
    D3DXVECTOR3 trackOffset;
    int track;             // -1: none
    D3DXVECTOR3 trackPosition; // run time
    float yaw;             // run time
    float pitch;           // run time
    D3DXVECTOR3 tilt;      // run time
    int32_t groundFlag;
    int32_t reserved2;
    int cameraTarget;
    uint8_t running;       // run time
    int32_t editorFlagA;
    int32_t editorFlagB;
    // What the file gave, kept so Save writes the loaded values rather than the running
    // animation time or a position the ground rule moved.
    float fileAnimStart;
    float fileY;
};

class SceneMap {
public:
    SceneMap();

    // ---- Files (SceneMapFile.cpp, platform-free) -----------------------------------------
    // Reads the binary form into the model names and instances. Refuses (E_FAIL, nothing
    // changed) a block that ends early, more than 50 models or 200 instances, and a name
    // without its terminator inside its field. An instance whose modelIndex is out of range
    // is skipped; track and startSegment are kept as written, whatever tracks are loaded.
    HRESULT ParseFile(const void* data, size_t size);
    std::vector<uint8_t> Serialize() const;
    // Through a temporary file renamed over path; 0 or E_FAIL (the old file left whole).
    HRESULT Save(const char* path) const;
    HRESULT SaveText(const char* path) const;
    // The text reader's parsing: names and instances, tilt 0, no mesh loaded. Refuses a
    // mesh or animation name with a folder part, "..", a drive or a leading slash.
    HRESULT ParseText(const char* path);

    // ---- Run time (SceneMapUpdate.cpp, platform-free) ------------------------------------
    void Init(); // also the billboard buffer and texture on Windows (SceneMapDevice.cpp)
    void ResetState();
    void Update(float dt);
    // The decisions of Render for one instance, given the view matrix.
    bool InstanceVisible(const MapInstance& instance) const;
    bool WithinDrawDistance(const MapInstance& instance, const D3DXMATRIX& view) const;
    // The instance's own fog at its view depth (platform-free).
    static MapFogStates InstanceFog(const MapInstance& instance, const D3DXMATRIX& view);
    // Whether the instance moves along its track now: playback on and a usable track.
    bool RidesTrack(const MapInstance& instance) const;
    // Fits the instance's model to its size and sets its radius; NULL when modelIndex names
    // no model (nothing is then drawn).
    Model* FitInstanceModel(MapInstance& instance);
    // Places, orients and times the fitted model for the instance's draw.
    void PlaceInstanceModel(const MapInstance& instance, Model& model) const;

    // ---- Device side (SceneMapDevice.cpp, Windows) ---------------------------------------
    // From block (size bytes, stays the caller's) or, when block is NULL, from the file.
    void Load(IDirect3DDevice8* device, const char* path, const void* block, size_t size);
    void LoadText(void* ignored, const char* path);
    void Render(IDirect3DDevice8* device, int ignored);
    void DrawBillboard(IDirect3DDevice8* device, float x, float y, float z, float size, float alpha);
    // The editor view around one instance's draw; Render calls both only while showAll is
    // set (SceneMapEditorDevice.cpp). Before the draw: the selection's highlight and axes
    // marker. After it: their reset and the path of the instance's track.
    void BeginEditorView(IDirect3DDevice8* device, int instance);
    void DrawEditorView(IDirect3DDevice8* device, int instance);

    // ---- Map editor (SceneMapEditor.cpp) -------------------------------------------------
    void AddInstance(float x, float y, float z, float heading, float pitch);
    void PlaceSelected(float x, float y, float z, float heading, float pitch);
    void DuplicateSelected();
    void DeleteSelected();
    void MoveSelected(float dx, float dy, float dz);
    void RotateSelected(float ax, float ay, float az);
    void ChangeSize(float delta);
    void ToggleTrack();
    void ChangeTrack(float steps);
    void ChangeStartSegment(float steps);
    void SnapToTrack();
    void ToggleCameraTarget();
    void ToggleFlagA();
    void ToggleFlagB();
    void SelectNext();
    void SelectPrevious();
    void PickInstance(IDirect3DDevice8* device, float mouseX, float mouseY);
    // PickInstance's rule: the last instance whose square of its radius around its map
    // position holds (x, y), in pixels of a viewport of the given half sizes; -1 when none.
    int PickInstanceIndex(const D3DMATRIX& worldViewProjection, float halfWidth, float halfHeight, float x,
                          float y) const;
    void NextModel();
    void PreviousModel();
    void ClearAnimation();
    void DeleteModel();
    void GetViewpoint(float* x, float* y, float* z, float* heading, float* pitch) const;
    void ReloadTextures(int ignoredA, int ignoredB);
    void Clear();
    void EditorHook(int a, int b, int c);
    void VisitInstances();
    void VisitModels();
    void ModelsHook();
    void ModelsHookWithArg(int value);

    // ---- Fields, in this order ---------------------------------------------------------
    uint8_t showAll;
    int currentModel;
    int selectedInstance;
    int editorAxis;
    int instanceCount;
    MapInstance instances[kMaxMapInstances];
    int modelCount;
    int drawnFaces;
    MapModel models[kMaxMapModels];
    uint8_t playback;
    CamTracks* camTracks;
    SceneVertex billboardQuad[6];
    ResourceHandle billboardBuffer;
    TextureRef billboardTexture;
};

extern SceneMap g_SceneMap;
