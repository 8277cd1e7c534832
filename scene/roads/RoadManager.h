#pragma once
// The car lights of the town ("Data/Road.erd"): every road is a chain of cubic Bezier
// segments with a half-width at each on-curve point, drawn as one alpha-blended ribbon whose
// car-light texture scrolls along it through the vertex shader "shaders/River.vsh".
//
// Where the work is done:
//   RoadFile.cpp      the binary and text forms: ParseFile, Serialize, SaveBinary,
//                     ExportText, the text import's parsing (platform-free)
//   RoadGeometry.cpp  Update's phases and the ribbon and outline vertices (platform-free)
//   RoadDevice.cpp    Init, Load, Update, BuildRoadGeometry, RenderRibbons, Render
//                     (Windows)
//   RoadEditor.cpp    OnKeys, Cleanup and the editing operations (platform-free)
//   RoadEditorDevice.cpp  OnMouse, the editor overlay, ImportText (Windows)
//
// Point 3s starts segment s, 3s + 1 and 3s + 2 are its handles; only the widths of on-curve
// points are used.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "d3dx/D3dBase.h"
#include "d3dx/D3dxMath.h"
#include "render/Model.h"
#include "render/RenderRecords.h"
#include "render/ResourceHandle.h"

struct IDirect3DDevice8;

constexpr int kMaxRoads = 25;
constexpr int kMaxRoadPoints = 150;
constexpr int kRoadSamplesPerSegment = 25;
constexpr int kRoadOutlineVerticesPerSegment = 58;
// The editor's shortest texture repeat along a road, and what the readers take for a length
// of 0, below 0 or not finite: the texture coordinate divides by it.
constexpr float kMinRoadTextureLength = 1.0f;
extern const char kRoadTextureFolder[]; // "Texture/"
extern const char kRoadTextPath[];       // "Data//Road.txt", the text form of ExportText and ImportText

// The DirectInput record forms the editor's input takes.
struct EditorMouseState {
    int32_t lX, lY, lZ;
    uint8_t buttons[4];
};
struct EditorKeyEvent { // 20 bytes, as DirectInput buffers them
    uint32_t offset;    // scan code
    uint32_t data;      // bit 0x80: pressed
    uint32_t timeStamp;
    uint32_t sequence;
    uint32_t appData;
};

struct RoadPoint {
    float x, y, z;
    float width; // half-width of the ribbon at this point
};

inline D3DXVECTOR3 PositionOf(const RoadPoint& p) { return D3DXVECTOR3(p.x, p.y, p.z); }

struct Road {
    int selectedPoint;
    uint8_t closed;
    uint16_t pointCount;
    RoadPoint points[kMaxRoadPoints];
    RoadPoint builtPoints[kMaxRoadPoints];
    int pairCount;
    ResourceHandle ribbonBuffer;
    ResourceHandle outlineBuffer;
    float textureLength;
    int segmentCount;
    TextureRef texture;
    float phase;
    float speed;

    Road();
};

// Sizes of one road's buffers, given its segment count.
inline int RibbonBufferVertices(int segmentCount) { return kRoadSamplesPerSegment * 6 * segmentCount; }
inline int RibbonPairCount(int segmentCount) { return segmentCount * (kRoadSamplesPerSegment - 1) + 1; }
// Whole segments of a road of pointCount points; points past the record's 150 are not read.
inline int WholeSegmentCount(int pointCount) {
    return ((pointCount < kMaxRoadPoints ? pointCount : kMaxRoadPoints) - 1) / 3;
}

class RoadManager {
public:
    RoadManager();

    // ---- The manager's operations (no class derives from it, so none is virtual) ---------
    HRESULT ExportText();                   // "Data//Road.txt"
    HRESULT SaveBinary(const char* path);   // temporary file renamed over path
    HRESULT ImportText();                   // "Data//Road.txt"
    // From block (size bytes, stays the caller's) or, when block is NULL, the file at path.
    HRESULT Load(IDirect3DDevice8* device, const char* path, const void* block, size_t size);
    void Init(IDirect3DDevice8* device);
    void Update(float dt);
    void Render(IDirect3DDevice8* device);
    void OnMouse(IDirect3DDevice8* device, const EditorMouseState* mouse, uint32_t unused, float cursorX,
                 float cursorY);
    void OnKeys(const uint8_t keyState[256], const EditorKeyEvent* events, uint32_t count);
    void Cleanup();

    // ---- Files (RoadFile.cpp, platform-free) ---------------------------------------------
    // Reads the binary form into the roads (names, points, flags; no texture loaded). Refuses
    // (E_FAIL, nothing changed) a block that ends early, more than 25 roads or 150 points, a
    // name without its terminator or too long for "Texture/" + name in 128 bytes. Draws each
    // road's phase and speed. The Windows Load then loads the textures.
    HRESULT ParseFile(const void* data, size_t size);
    std::vector<uint8_t> Serialize() const;
    HRESULT WriteText(const char* path) const;
    // The text import's parsing; names with a folder part, "..", a drive or a leading slash
    // are refused.
    HRESULT ParseText(const char* path);

    // ---- Geometry (RoadGeometry.cpp, platform-free) --------------------------------------
    // The outline (58 x S) and ribbon (2 x pairs) vertices of road r into out buffers sized
    // for S segments; sets builtPoints, segmentCount and pairCount. Nothing for a road
    // without a whole segment.
    void WriteRoadVertices(int r, SceneVertex* outline, SceneVertex* ribbon);
    void AdvancePhases(float dt);

    // ---- Device side (RoadDevice.cpp, Windows) -------------------------------------------
    void BuildRoadGeometry(int road);
    void RenderRibbons(IDirect3DDevice8* device);

    // ---- Editing (RoadEditor.cpp) ---------------------------------------------------------
    void MoveSelectedPoint(float dx, float dy, float dz);
    void ChangeWidth(float delta);
    void ChangeTextureLength(float delta);
    // OnMouse without its pick: point motion, width and texture length from the mouse.
    void ApplyMouseMotion(const EditorMouseState& mouse);
    // The last point of the selected road (not a loop's closing point) whose square of 2
    // units around its built position holds the cursor (viewport fractions), -1 when none.
    int PickPoint(const D3DMATRIX& worldViewProjection, float cursorX, float cursorY) const;
    // The editor overlay of the selected road (RoadEditorDevice.cpp, Windows).
    void DrawEditorOverlay(IDirect3DDevice8* device);

    // ---- Fields, in this order ---------------------------------------------------------
    uint8_t editMode;
    int rebuildCount;
    int samplesPerSegment;
    int roadCount;
    int selectedRoad;
    Road roads[kMaxRoads];
    int selectedAxis;
    Model marker;
    uint8_t moveX, moveY, moveZ, adjustWidth, adjustTextureLength;
};

extern RoadManager g_RoadManager;
extern DWORD g_RiverShader;
extern DWORD g_RiverShaderDeclaration[];
