// Entries the table creates itself: empty textures, render targets and depth-stencil
// surfaces, with their release and re-creation around a device reset, and the accessors.
#include "d3dx/D3dxTexture.h"
#include "render/TextureManager.h"

namespace {

// Kinds whose objects live in the device's own memory and do not survive a reset.
bool IsDeviceSurface(int kind) { return kind == kTextureRenderTarget || kind == kTextureDepthStencil; }

// An entry of the kind that CreateSurface may hand out again for this size.
bool Fits(const TextureEntry& entry, int width, int height, int kind) {
    if (entry.kind != kind) return false;
    // Direct3D 8 accepts a depth surface larger than the render target, so a bigger one will do:
    // for 640 x 480 a 1024 x 768 depth entry fits, while a texture of that size does not.
    if (kind == kTextureDepthStencil) return entry.width >= width && entry.height >= height;
    return entry.width == width && entry.height == height;
}

// Releases the entry's device object and marks it not loaded.
void ReleaseEntryObjects(TextureEntry& entry) {
    // Size, format and kind stay in the entry, which is what lets RestoreDeviceSurfaces build the
    // object again. The pointers are cleared so that a second call releases nothing.
    if (entry.texture) entry.texture->Release();
    if (entry.surface) entry.surface->Release();
    entry.texture = nullptr;
    entry.surface = nullptr;
    entry.loaded = false;
}

} // namespace

// Works from entry.kind and entry.format, so both must be set first, and the entry must hold no
// object because its pointers are overwritten. Only the size is passed in, which lets
// CreateSurface retry with a smaller one.
HRESULT TextureManager::CreateDeviceSurface(TextureEntry& entry, UINT width, UINT height) {
    HRESULT result = E_FAIL;
    switch (entry.kind) {
    case kTextureFromImage:
        result = D3DXCreateTexture(device, width, height, 1, 0, entry.format, D3DPOOL_MANAGED, &entry.texture);
        break;
    case kTextureRenderTarget:
        result = D3DXCreateTexture(device, width, height, 1, D3DUSAGE_RENDERTARGET, entry.format, D3DPOOL_DEFAULT,
                                   &entry.texture);
        break;
    case kTextureDepthStencil:
        result = device->CreateDepthStencilSurface(width, height, D3DFMT_D16, D3DMULTISAMPLE_NONE, &entry.surface);
        break;
    // Other kinds have no object to make here: that counts as success and leaves the loaded flag
    // alone.
    default:
        return S_OK;
    }
    // Success without an object is turned into a failure, so an entry marked loaded here does hold
    // one.
    if (SUCCEEDED(result) && !entry.texture && !entry.surface) result = E_FAIL;
    entry.loaded = SUCCEEDED(result);
    return result;
}

// The index is -1 only without a device or a table slot. When creation fails the reference still
// names the entry, which is then not loaded.
TextureRef TextureManager::CreateSurface(int width, int height, int kind, bool reuse) {
    TextureRef result;
    if (!device) return result;
    int index = -1;
    if (reuse) {
        // The first fitting entry ends the search, loaded or not; one that is not loaded is
        // rebuilt in its own slot.
        for (int i = 0; i < count && index < 0; ++i)
            if (Fits(entries[i], width, height, kind)) index = i;
        if (index >= 0 && entries[index].loaded) {
            result.index = index;
            return result;
        }
    }
    if (index < 0) index = TakeEntry("", "");
    if (index < 0) return result;

    TextureEntry& entry = entries[index];
    ReleaseEntryObjects(entry);
    entry.name[0] = '\0';
    entry.folder[0] = '\0';
    // The size asked for is recorded even if the retry below makes a small square, so later
    // searches match it and a restore tries the full size again.
    entry.width = width;
    entry.height = height;
    entry.format = adapterFormat;
    entry.kind = kind;
    const bool creates = kind == kTextureFromImage || IsDeviceSurface(kind);
    if (creates && width > 0 && height > 0) {
        HRESULT outcome = CreateDeviceSurface(entry, static_cast<UINT>(width), static_cast<UINT>(height));
        if (FAILED(outcome)) {
            // An empty texture is asked again as it was; a device surface at a small square.
            const UINT side = kind == kTextureFromImage ? 0 : RetrySide(kRetrySurfaceSide);
            outcome = side ? CreateDeviceSurface(entry, side, side)
                           : CreateDeviceSurface(entry, static_cast<UINT>(width), static_cast<UINT>(height));
        }
        if (FAILED(outcome)) WarnNotLoaded(entry.name, outcome);
    } else if (creates) {
        WarnNotLoaded(entry.name, E_FAIL);
    }
    result.index = index;
    return result;
}

void TextureManager::Release(TextureRef ref) {
    // Only the objects go: the slot and its index remain, and GetTexture then returns null for
    // this reference.
    if (!device || ref.index < 0 || ref.index >= count) return;
    TextureEntry& entry = entries[ref.index];
    if (entry.loaded) ReleaseEntryObjects(entry);
}

D3DSURFACE_DESC TextureManager::GetDesc(TextureRef ref) {
    // Stays all zero for a bad index and for entries without a texture, depth-stencil ones
    // included.
    D3DSURFACE_DESC desc = {};
    IDirect3DTexture8* texture = GetTexture(ref);
    if (texture) texture->GetLevelDesc(0, &desc);
    return desc;
}

IDirect3DSurface8* TextureManager::GetSurface(TextureRef ref, UINT level) {
    if (ref.index < 0 || ref.index >= count) return nullptr;
    const TextureEntry& entry = entries[ref.index];
    // This pointer is lent and the table keeps its reference; a texture level from GetSurfaceLevel
    // carries a reference of its own that the caller must release.
    if (entry.kind == kTextureDepthStencil) return entry.surface;
    IDirect3DSurface8* surface = nullptr;
    if (entry.texture && FAILED(entry.texture->GetSurfaceLevel(level, &surface))) return nullptr;
    return surface;
}

IDirect3DTexture8* TextureManager::GetTexture(TextureRef ref) {
    if (ref.index < 0 || ref.index >= count) return nullptr;
    return entries[ref.index].texture;
}

// Must run before the device Reset, which fails while default-pool objects are still held. Managed
// textures are left alone.
void TextureManager::ReleaseDeviceSurfaces() {
    for (int i = 0; i < count; ++i) {
        TextureEntry& entry = entries[i];
        if (IsDeviceSurface(entry.kind) && entry.loaded) ReleaseEntryObjects(entry);
    }
}

void TextureManager::RestoreDeviceSurfaces() {
    if (!device) return;
    for (int i = 0; i < count; ++i) {
        TextureEntry& entry = entries[i];
        // A surface still held is kept; making another would leak it.
        if (!IsDeviceSurface(entry.kind) || entry.loaded || entry.width <= 0 || entry.height <= 0) continue;
        // A failure leaves the entry not loaded, so the next call tries it again.
        CreateDeviceSurface(entry, static_cast<UINT>(entry.width), static_cast<UINT>(entry.height));
    }
}
