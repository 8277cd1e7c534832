/*
 * Fills a fixed table of textures from images in memory and from .ifl animation lists, and binds
 * them to device stages by index. Init has to come first: without a device the loaders return
 * index -1 and SetTexture does nothing. LoadFromMemory passes list names to LoadIflFromMemory,
 * which extracts the frames from the media archive and sends them back through LoadFromMemory.
 * Animate moves the clocks of the lists, and SetTexture uses the clock to choose the frame to
 * bind.
 */
#include "render/TextureManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "archive/Archive.h"
#include "archive/ArchivePasswords.h"
#include "d3dx/D3dxTexture.h"
#include "render/TextureManagerNames.h"
#include "resources/ResourceIds.h"

// The entry array lies inside the object, and its names alone take 256,000 bytes (1000 entries,
// two names of 128), so an instance is too big for an ordinary stack frame.
TextureManager g_TextureManager;


namespace {

const char kWarningCaption[] = "Warning!";
// Direct3D 8 has eight texture stages, 0 to 7.
constexpr int kMaxTextureStage = 7;

// DXT formats in the order of preference.
const D3DFORMAT kDxtCandidates[] = {D3DFMT_DXT5, D3DFMT_DXT4, D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3};

// The default warning handler. It is modal, so the load that failed waits here until the box is
// closed.
void ShowWarningBox(HWND owner, const char* text, const char* caption) {
    MessageBoxA(owner, text, caption, MB_ICONWARNING);
    // The box brought the cursor back.
    SetCursor(nullptr);
}

// TGA and DDS names end in 'a' or 's': such images keep their alpha and are not compressed.
bool IsAlphaName(const char* name) {
    const size_t length = std::strlen(name);
    // An empty name has no last character; the index below would wrap around.
    if (length == 0) return false;
    // This looks at one letter, not at the extension, so a name such as "grass" counts as well.
    const char last = name[length - 1];
    return last == 'a' || last == 'A' || last == 's' || last == 'S';
}

bool CheckTextureFormat(IDirect3D8* d3d, D3DFORMAT adapterFormat, D3DFORMAT format) {
    return SUCCEEDED(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, adapterFormat, 0, D3DRTYPE_TEXTURE, format));
}

// The warning text for an image that failed, told apart by the retry's result.
void BuildTextureWarningText(char* out, size_t outSize, const char* name, HRESULT retryResult) {
    if (retryResult == D3DERR_OUTOFVIDEOMEMORY)
        std::snprintf(out, outSize, "Not enought video memory to load %s. There why some objects will be white color.",
                      name);
    else
        std::snprintf(out, outSize, "Texture %s not loaded. There why some objects will be white color.", name);
}

} // namespace

TextureManager::TextureManager()
    : dxtSupported(false), useCompression(true), adapterFormat(D3DFMT_UNKNOWN), dxtFormat(D3DFMT_UNKNOWN),
      fallbackFormat(D3DFMT_UNKNOWN), maxTextureWidth(0), count(0), owner(nullptr), device(nullptr),
      warningHandler(ShowWarningBox) {}

void TextureManager::Init(IDirect3D8* d3d, IDirect3DDevice8* newDevice, D3DFORMAT newAdapterFormat, HWND newOwner) {
    if (!newDevice) return;
    owner = newOwner;
    device = newDevice;
    D3DCAPS8 caps;
    std::memset(&caps, 0, sizeof(caps));
    // If the query fails the width keeps its value, 0 at first. RetrySide then returns 0, which
    // asks D3DX for the image's own size.
    if (SUCCEEDED(device->GetDeviceCaps(&caps))) maxTextureWidth = static_cast<int>(caps.MaxTextureWidth);
    adapterFormat = newAdapterFormat;
    // R5G6B5 is the retry format whenever A1R5G5B5 is not known to work; it is not tested.
    const bool oneBitAlpha = d3d && CheckTextureFormat(d3d, adapterFormat, D3DFMT_A1R5G5B5);
    fallbackFormat = oneBitAlpha ? D3DFMT_A1R5G5B5 : D3DFMT_R5G6B5;
    // Without d3d no compressed format can be tested, so dxtSupported keeps its value and
    // fallbackFormat has become R5G6B5.
    if (!d3d) return;
    for (D3DFORMAT candidate : kDxtCandidates) {
        if (!CheckTextureFormat(d3d, adapterFormat, candidate)) continue;
        // The first accepted candidate wins: if DXT5 is refused and both DXT4 and DXT1 are
        // accepted, DXT4 is taken.
        dxtFormat = candidate;
        dxtSupported = true;
        break;
    }
}

const TextureEntry* TextureManager::Entry(int index) const {
    if (index < 0 || index >= count) return nullptr;
    return &entries[index];
}

// The comparison is case-sensitive, so "Wall.bmp" and "wall.bmp" are two entries. Entries that
// failed to load are found too.
int TextureManager::FindEntry(const char* name, const char* folder) const {
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(entries[i].name, name) == 0 && std::strcmp(entries[i].folder, folder) == 0) return i;
    }
    return -1;
}

// Appends at count and returns the old count as the index, or -1 once 1000 entries are taken. The
// callers have already checked that both names fit.
int TextureManager::TakeEntry(const char* name, const char* folder) {
    if (count >= kMaxTextures) return -1;
    TextureEntry& entry = entries[count];
    entry.texture = nullptr;
    CopyTextureName(entry.name, name);
    CopyTextureName(entry.folder, folder);
    return count++;
}

// Side 0 keeps the image's own size. The managed pool lets the texture survive a device reset. The
// entry changes only on success, so a caller can try again with another size or format.
HRESULT TextureManager::CreateFromImage(TextureEntry& entry, const void* data, unsigned size, UINT side,
                                        D3DFORMAT format) {
    IDirect3DTexture8* texture = nullptr;
    const HRESULT result = D3DXCreateTextureFromFileInMemoryEx(device, data, size, side, side, 0, 0, format,
                                                               D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                               nullptr, nullptr, &texture);
    if (FAILED(result)) return result;
    if (!texture) return E_FAIL;
    entry.texture = texture;
    entry.loaded = true;
    return S_OK;
}

// Keeps the retry within what the device can hold: a limit of 256 stays 256 on a device with a
// maximum of 2048, but becomes 128 on one with a maximum of 128.
UINT TextureManager::RetrySide(int limit) const {
    return static_cast<UINT>(maxTextureWidth < limit ? maxTextureWidth : limit);
}

void TextureManager::WarnNotLoaded(const char* name, HRESULT retryResult) {
    // The fixed part of either message is under 80 characters, so 96 beyond the name's size leaves
    // room.
    char text[kTextureNameLength + 96];
    BuildTextureWarningText(text, sizeof(text), name, retryResult);
    warningHandler(owner, text, kWarningCaption);
}

TextureRef TextureManager::LoadFromMemory(const void* data, unsigned size, const char* name, const char* folder,
                                          bool reuse) {
    if (!name || !folder || !FitsTextureName(name) || !FitsTextureName(folder)) return TextureRef();
    TextureRef result = MakeTextureRef(name, folder);
    if (!device || name[0] == '\0') return result;
    // Lists branch off before the reuse search because their loader has its own rule for reuse.
    if (IsIflName(name)) return LoadIflFromMemory(data, size, name, folder, reuse);

    if (reuse) {
        // Name and folder decide, not the data. An entry whose image failed is returned as well,
        // so the failure is not retried and the box not shown again.
        const int found = FindEntry(name, folder);
        if (found >= 0) {
            result.index = found;
            return result;
        }
    }
    const int index = TakeEntry(name, folder);
    if (index < 0) return result;
    TextureEntry& entry = entries[index];

    const bool compress = dxtSupported && useCompression && !IsAlphaName(name);
    HRESULT outcome = CreateFromImage(entry, data, size, 0, compress ? dxtFormat : D3DFMT_UNKNOWN);
    if (FAILED(outcome)) outcome = CreateFromImage(entry, data, size, RetrySide(kRetryTextureSide), fallbackFormat);
    // A failed image keeps its entry and its index is still returned; SetTexture then binds a null
    // texture for it.
    if (FAILED(outcome)) WarnNotLoaded(entry.name, outcome);
    entry.width = 0;
    entry.height = 0;
    entry.kind = kTextureFromImage;
    result.index = index;
    return result;
}

TextureRef TextureManager::LoadIflFrame(const IflLine& line, const char* folder) {
    TextureRef frame = MakeTextureRef(line.name, folder);
    // A list naming a list would recurse into itself: such a frame stays empty.
    if (IsIflName(line.name)) return frame;

    char memberPath[kMaxIflMemberPath + 1];
    // No separator is added, so folder has to end in its own: "fx/" and "a.bmp" give "fx/a.bmp".
    const int pathLength = std::snprintf(memberPath, sizeof(memberPath), "%s%s", folder, line.name);
    // snprintf returns the length the whole path needs, so a larger value means it was cut off and
    // would name another member.
    if (pathLength < 0 || static_cast<size_t>(pathLength) > kMaxIflMemberPath) return frame;

    MemoryFile archive;
    LoadMediaData(&archive, IDR_MEDIA_ARCHIVE);
    char* block = nullptr;
    unsigned blockSize = 0;
    if (!ArchiveExtractFile(&block, &blockSize, memberPath, &archive, kMediaArchivePassword)) return frame;
    // With reuse on, a frame repeated in the list, or shared with another list of the same folder,
    // takes one entry.
    frame = LoadFromMemory(block, blockSize, line.name, folder, true);
    // The extracted block is this function's to free, and the texture no longer needs it once
    // created.
    std::free(block);
    return frame;
}

void TextureManager::ReadIflFrames(TextureEntry& entry, const void* data, unsigned size, const char* folder) {
    // The entry may be an old one being filled again, so its former frames must go first.
    entry.frames.clear();
    if (!data) return;
    const std::vector<IflLine> lines = ParseIflText(static_cast<const char*>(data), size);
    for (const IflLine& line : lines) {
        IflFrame frame;
        frame.duration = line.duration;
        frame.texture = LoadIflFrame(line, folder);
        // A frame that failed is kept with index -1, so its duration still counts and the later
        // frames keep their timing.
        entry.frames.push_back(frame);
    }
}

TextureRef TextureManager::LoadIflFromMemory(const void* data, unsigned size, const char* name, const char* folder,
                                             bool reuse) {
    if (!name || !folder || !FitsTextureName(name) || !FitsTextureName(folder)) return TextureRef();
    TextureRef result = MakeTextureRef(name, folder);
    if (!device || name[0] == '\0') return result;

    int index = reuse ? FindEntry(name, folder) : -1;
    // Unlike in LoadFromMemory, a match has to be loaded to be returned as it is. One that is not
    // loaded is filled again in its own slot, so references to it stay valid.
    if (index >= 0 && entries[index].loaded) {
        result.index = index;
        return result;
    }
    if (index < 0) index = TakeEntry(name, folder);
    if (index < 0) return result;

    // Frames may take entries of their own; the table is a fixed array, so this
    // reference stays valid while they do.
    TextureEntry& entry = entries[index];
    entry.texture = nullptr;
    CopyTextureName(entry.name, name);
    CopyTextureName(entry.folder, folder);
    ReadIflFrames(entry, data, size, folder);
    entry.width = 0;
    entry.height = 0;
    entry.kind = kTextureAnimatedList;
    entry.loaded = true;
    result.index = index;
    return result;
}

void TextureManager::SetTexture(DWORD stage, TextureRef ref) {
    if (!device) return;
    if (ref.index == -1) {
        device->SetTexture(stage, nullptr);
        return;
    }
    // An index outside the table or a stage above 7 leaves the stage's present texture in place.
    if (ref.index < 0 || ref.index >= count || stage > kMaxTextureStage) return;

    const TextureEntry& entry = entries[ref.index];
    if (entry.kind != kTextureAnimatedList) {
        device->SetTexture(stage, entry.texture);
        return;
    }
    const int frame = SelectIflFrame(entry.frames, entry.time);
    const int frameIndex = frame < 0 ? -1 : entry.frames[frame].texture.index;
    IDirect3DTexture8* texture = nullptr;
    // The frame's index is checked again because a frame that failed to load holds -1. The stage
    // is then cleared rather than left with the previous texture.
    if (frameIndex >= 0 && frameIndex < count) texture = entries[frameIndex].texture;
    device->SetTexture(stage, texture);
}

void TextureManager::Animate(float elapsedMilliseconds) {
    for (int i = 0; i < count; ++i) {
        TextureEntry& entry = entries[i];
        // The clock belongs to the entry, so everything drawn with the same list shows the same
        // frame.
        if (entry.kind == kTextureAnimatedList) entry.time = AdvanceIflClock(entry.time, elapsedMilliseconds, entry.frames);
    }
}

void TextureManager::ReleaseAll() {
    for (int i = 0; i < count; ++i) {
        TextureEntry& entry = entries[i];
        // Clearing the pointer and the flag keeps a second call from releasing the object twice.
        // Lists have no texture of their own and stay loaded; their frames are released as
        // separate entries.
        if (entry.texture && entry.loaded) {
            entry.texture->Release();
            entry.texture = nullptr;
            entry.loaded = false;
        }
        // Depth entries hold a surface instead of a texture, so the test above passes them by.
        if (entry.kind == kTextureDepthStencil && entry.loaded && entry.surface) {
            entry.surface->Release();
            entry.surface = nullptr;
            entry.loaded = false;
        }
    }
}
