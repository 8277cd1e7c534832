#pragma once
// The texture table: every drawn texture is an entry, named by a TextureRef.
// Entries come from image files in memory or from animated .ifl lists whose frames
// are entries of their own. Entries are never removed.

#include <windows.h>

#include <cstdio>
#include <vector>

#include "d3dx/D3dBase.h"
#include "render/IflList.h"
#include "render/RenderRecords.h"

constexpr int kMaxTextures = 1000;
// Side of the 16-bit retry for an image that failed at its own size.
constexpr int kRetryTextureSide = 256;
// Side of the square retry of a render target or depth surface that failed at its size.
constexpr int kRetrySurfaceSide = 128;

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

    // From disk: the file folder + name, relative to the working directory. The folder is
    // the caller's; the name must be a plain file name (no folder part, "..", drive or
    // leading slash), and "none" names no texture. With reuse a loaded entry of equal name
    // and folder is returned, one that is not loaded is loaded again in place.
    TextureRef LoadFromFile(const char* name, const char* folder, bool reuse);
    // A list on disk: whitespace-separated pairs of frame file name and duration (100 ms
    // units, fractions allowed); each frame comes from LoadFromFile in the list's folder.
    TextureRef LoadIflFromFile(const char* name, const char* folder, bool reuse);
    // The bitmap as a BMP image through LoadFromMemory, named "Screen"; "None" and index -1
    // when it cannot be converted.
    TextureRef LoadFromBitmap(HBITMAP bitmap);
    // Loads the file folder + name again into the first entry of that name and folder, in
    // the image's own format; no warning box.
    void Reload(const char* name, const char* folder);
    // An empty texture (kind 0), a render target (1) or a depth-stencil surface (2) as an
    // entry; any other kind makes the entry and creates nothing. With reuse, a loaded entry
    // of the kind and size is returned (a depth surface may be larger than asked).
    TextureRef CreateSurface(int width, int height, int kind, bool reuse);
    // Releases the entry's Direct3D object; the entry stays.
    void Release(TextureRef ref);
    // Mip level 0 of the entry's texture; zeroed for an entry without one.
    D3DSURFACE_DESC GetDesc(TextureRef ref);
    // A depth entry's own surface (no reference added), or the texture's level (a reference
    // the caller releases); NULL when there is none.
    IDirect3DSurface8* GetSurface(TextureRef ref, UINT level);
    // The entry's texture, no reference added; NULL outside the table.
    IDirect3DTexture8* GetTexture(TextureRef ref);
    // Render targets and depth surfaces live in the device's own memory: released before a
    // device reset and made again after it.
    void ReleaseDeviceSurfaces();
    void RestoreDeviceSurfaces();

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
    // The entry for a disk load: the loaded one found by reuse (*done), the not-loaded one
    // found by reuse, or a new one; -1 when the table is full.
    int EntryForDiskLoad(const char* name, const char* folder, bool reuse, bool* done);
    HRESULT CreateFromImage(TextureEntry& entry, const void* data, unsigned size, UINT side, D3DFORMAT format);
    HRESULT CreateFromFile(TextureEntry& entry, const char* path, UINT side, D3DFORMAT format);
    HRESULT CreateDeviceSurface(TextureEntry& entry, UINT width, UINT height);
    void WarnNotLoaded(const char* name, HRESULT retryResult);
    UINT RetrySide(int limit) const;
    void ReadIflFileFrames(TextureEntry& entry, FILE* file, const char* folder);
    void ReadIflFrames(TextureEntry& entry, const void* data, unsigned size, const char* folder);
    TextureRef LoadIflFrame(const IflLine& line, const char* folder);
};

extern TextureManager g_TextureManager;

// The bitmap as a packed DIB (header, palette, pixels) in a movable global block, or NULL.
// A NULL palette means the stock default palette.
HGLOBAL BitmapToDib(HBITMAP bitmap, HPALETTE palette);
