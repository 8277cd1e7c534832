// The texture table's disk loaders: images and animated lists read from files under a
// folder the caller gives, with names that may not leave it.
#include <cstdio>
#include <cstring>

#include "base/PlainFileName.h"
#include "d3dx/D3dxTexture.h"
#include "render/TextureManager.h"
#include "render/TextureManagerNames.h"

namespace {

// A name no texture is loaded for.
const char kNoTextureName[] = "none";

// folder + name, or false when it does not fit.
bool JoinPath(char (&path)[2 * kTextureNameLength], const char* folder, const char* name) {
    const int length = std::snprintf(path, sizeof(path), "%s%s", folder, name);
    return length >= 0 && static_cast<size_t>(length) < sizeof(path);
}

// A name the disk loaders take: a plain file name other than "none".
bool IsDiskTextureName(const char* name) { return IsPlainFileName(name) && std::strcmp(name, kNoTextureName) != 0; }

// Durations of a list on disk: negative or not a number is 0, the largest is the table's cap.
float ClampDuration(float duration) {
    if (!(duration > 0.0f)) return 0.0f;
    return duration < kMaxIflFrameDuration ? duration : kMaxIflFrameDuration;
}

} // namespace

HRESULT TextureManager::CreateFromFile(TextureEntry& entry, const char* path, UINT side, D3DFORMAT format) {
    IDirect3DTexture8* texture = nullptr;
    const HRESULT result = D3DXCreateTextureFromFileExA(device, path, side, side, 0, 0, format, D3DPOOL_MANAGED,
                                                        D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture);
    if (FAILED(result)) return result;
    if (!texture) return E_FAIL;
    entry.texture = texture;
    entry.loaded = true;
    return S_OK;
}

int TextureManager::EntryForDiskLoad(const char* name, const char* folder, bool reuse, bool* done) {
    *done = false;
    const int found = reuse ? FindEntry(name, folder) : -1;
    if (found >= 0 && entries[found].loaded) {
        *done = true;
        return found;
    }
    const int index = found >= 0 ? found : TakeEntry(name, folder);
    if (index < 0) return -1;
    TextureEntry& entry = entries[index];
    entry.texture = nullptr;
    CopyTextureName(entry.name, name);
    CopyTextureName(entry.folder, folder);
    return index;
}

TextureRef TextureManager::LoadFromFile(const char* name, const char* folder, bool reuse) {
    if (!name || !folder || !FitsTextureName(name) || !FitsTextureName(folder)) return TextureRef();
    TextureRef result = MakeTextureRef(name, folder);
    char path[2 * kTextureNameLength];
    if (!device || !IsDiskTextureName(name) || !JoinPath(path, folder, name)) return result;
    if (IsIflName(name)) return LoadIflFromFile(name, folder, reuse);

    bool done;
    const int index = EntryForDiskLoad(name, folder, reuse, &done);
    if (index < 0 || done) {
        result.index = index;
        return result;
    }
    TextureEntry& entry = entries[index];
    const bool compress = dxtSupported && useCompression;
    HRESULT outcome = CreateFromFile(entry, path, 0, compress ? dxtFormat : D3DFMT_UNKNOWN);
    if (FAILED(outcome)) outcome = CreateFromFile(entry, path, RetrySide(kRetryTextureSide), D3DFMT_UNKNOWN);
    if (FAILED(outcome)) WarnNotLoaded(entry.name, outcome);
    entry.width = 0;
    entry.height = 0;
    entry.kind = kTextureFromImage;
    result.index = index;
    return result;
}

void TextureManager::ReadIflFileFrames(TextureEntry& entry, FILE* file, const char* folder) {
    char frameName[kTextureNameLength];
    float duration = 0.0f;
    while (std::fscanf(file, "%127s %f", frameName, &duration) == 2) {
        IflFrame frame;
        frame.duration = ClampDuration(duration);
        // A list naming a list would recurse into itself: such a frame stays empty.
        frame.texture = IsIflName(frameName) ? MakeTextureRef(frameName, folder)
                                             : LoadFromFile(frameName, folder, true);
        entry.frames.push_back(frame);
    }
}

TextureRef TextureManager::LoadIflFromFile(const char* name, const char* folder, bool reuse) {
    if (!name || !folder || !FitsTextureName(name) || !FitsTextureName(folder)) return TextureRef();
    TextureRef result = MakeTextureRef(name, folder);
    char path[2 * kTextureNameLength];
    if (!device || !IsDiskTextureName(name) || !JoinPath(path, folder, name)) return result;

    bool done;
    const int index = EntryForDiskLoad(name, folder, reuse, &done);
    if (index < 0 || done) {
        result.index = index;
        return result;
    }
    // Frames may take entries of their own; the table is a fixed array, so this
    // reference stays valid while they do.
    TextureEntry& entry = entries[index];
    entry.frames.clear();
    FILE* file = std::fopen(path, "r");
    entry.loaded = file != nullptr;
    if (file) {
        ReadIflFileFrames(entry, file, folder);
        std::fclose(file);
    } else {
        WarnNotLoaded(entry.name, E_FAIL);
    }
    entry.width = 0;
    entry.height = 0;
    entry.kind = kTextureAnimatedList;
    result.index = index;
    return result;
}

void TextureManager::Reload(const char* name, const char* folder) {
    if (!device || !name || !folder || !IsPlainFileName(name)) return;
    const int index = FindEntry(name, folder);
    char path[2 * kTextureNameLength];
    if (index < 0 || !JoinPath(path, folder, name)) return;
    TextureEntry& entry = entries[index];
    // The file replaces what the entry held.
    if (entry.texture) entry.texture->Release();
    entry.texture = nullptr;
    entry.loaded = false;
    if (FAILED(CreateFromFile(entry, path, 0, D3DFMT_UNKNOWN)))
        CreateFromFile(entry, path, RetrySide(kRetryTextureSide), D3DFMT_UNKNOWN);
    entry.width = 0;
    entry.height = 0;
    entry.kind = kTextureFromImage;
}
