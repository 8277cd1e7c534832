#pragma once
// The texture table: every drawn texture is an entry, named by a TextureRef.
// Entries come from image files in memory or from animated .ifl lists whose frames
// are entries of their own. Entries are never removed.

#include <windows.h>

#include <vector>

#include "d3dx/D3dBase.h"
#include "render/IflList.h"
#include "render/RenderRecords.h"

constexpr int kMaxTextures = 1000;
// Side of the 16-bit retry for an image that failed at its own size.
constexpr int kRetryTextureSide = 256;

enum TextureKind {
    kTextureFromImage = 0,
    kTextureRenderTarget = 1,
    kTextureDepthStencil = 2,
    kTextureAnimatedList = 6,
};

struct TextureEntry {
    IDirect3DTexture8* texture = nullptr;
    IDirect3DSurface8* surface = nullptr;
    char name[kTextureNameLength] = {};
    char folder[kTextureNameLength] = {};
    bool loaded = false;
    float time = 0.0f; // clock of an animated list, 100 ms units
    std::vector<IflFrame> frames;
    int width = 0;
    int height = 0;
    int kind = kTextureFromImage;
    D3DFORMAT format = D3DFMT_UNKNOWN;
};

// Shows the "Warning!" box for a texture that could not be loaded. Tests replace it
// so no modal box waits for a person.
typedef void (*TextureWarningHandler)(HWND owner, const char* text, const char* caption);

class TextureManager {
public:
    TextureManager();

    // Binds the device and chooses the retry and compressed formats.
    void Init(IDirect3D8* d3d, IDirect3DDevice8* device, D3DFORMAT adapterFormat, HWND owner);

    // An image (or .ifl text) in memory. The block stays the caller's. The result carries
    // name and folder and the entry's index, or -1 when refused.
    TextureRef LoadFromMemory(const void* data, unsigned size, const char* name, const char* folder, bool reuse);
    TextureRef LoadIflFromMemory(const void* data, unsigned size, const char* name, const char* folder, bool reuse);

    // Sets the texture (for a list, its current frame) on a stage; index -1 clears it.
    void SetTexture(DWORD stage, TextureRef ref);
    // Advances every animated list by the frame's elapsed milliseconds.
    void Animate(float elapsedMilliseconds);
    // Releases the Direct3D objects; entries and names stay.
    void ReleaseAll();

    void SetWarningHandler(TextureWarningHandler handler) { warningHandler = handler; }

    int Count() const { return count; }
    const TextureEntry* Entry(int index) const;
    bool DxtSupported() const { return dxtSupported; }
    D3DFORMAT DxtFormat() const { return dxtFormat; }
    D3DFORMAT FallbackFormat() const { return fallbackFormat; }

private:
    bool dxtSupported;
    bool useCompression;
    D3DFORMAT adapterFormat;
    D3DFORMAT dxtFormat;
    D3DFORMAT fallbackFormat;
    int maxTextureWidth;
    int count;
    TextureEntry entries[kMaxTextures];
    HWND owner;
    IDirect3DDevice8* device;
    TextureWarningHandler warningHandler;

    int FindEntry(const char* name, const char* folder) const;
    int TakeEntry(const char* name, const char* folder);
    HRESULT CreateFromImage(TextureEntry& entry, const void* data, unsigned size, UINT side, D3DFORMAT format);
    void ReadIflFrames(TextureEntry& entry, const void* data, unsigned size, const char* folder);
    TextureRef LoadIflFrame(const IflLine& line, const char* folder);
};

extern TextureManager g_TextureManager;
