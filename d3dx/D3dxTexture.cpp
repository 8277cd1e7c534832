// The device side of texture creation: reading the device's limits and formats,
// creating the texture, and locking each level for TextureLevels to fill.

#include "d3dx/D3dxTexture.h"

#include <cstdio>
#include <vector>

#include "d3dx/Image.h"
#include "d3dx/TextureLevels.h"
#include "d3dx/TexturePlan.h"

namespace d3dx {
namespace {

// Largest file D3DXCreateTextureFromFileExA reads.
constexpr long kMaxImageFileBytes = 256L * 1024 * 1024;

// Lends FillTextureLevels access to the levels of one texture. It takes no reference, so the
// texture must outlive it.
class TextureLevelTarget : public LevelTarget {
public:
    explicit TextureLevelTarget(IDirect3DTexture8* texture) : texture_(texture) {}
    HRESULT LockLevel(UINT level, uint8_t** bits, size_t* pitch) override {
        D3DLOCKED_RECT locked;
        // A null rectangle locks the whole level. On failure bits and pitch are left as they were
        // and must not be used.
        HRESULT result = texture_->LockRect(level, &locked, nullptr, 0);
        if (FAILED(result)) return result;
        *bits = static_cast<uint8_t*>(locked.pBits);
        *pitch = static_cast<size_t>(locked.Pitch);
        return S_OK;
    }
    void UnlockLevel(UINT level) override { texture_->UnlockRect(level); }

private:
    IDirect3DTexture8* texture_;
};

// The device's texture limits and a test of each format against its display format.
HRESULT PlanForDevice(IDirect3DDevice8* device, UINT width, UINT height, UINT levels, DWORD usage,
                      D3DFORMAT format, D3DPOOL pool, UINT defaultWidth, UINT defaultHeight,
                      D3DFORMAT naturalFormat, TexturePlan* plan) {
    D3DCAPS8 caps;
    D3DDEVICE_CREATION_PARAMETERS creation;
    D3DDISPLAYMODE mode;
    // Each query runs only if those before it succeeded, so the first error is the one returned.
    // CheckDeviceFormat below needs the adapter, device type and display format read here.
    HRESULT result = device->GetDeviceCaps(&caps);
    if (SUCCEEDED(result)) result = device->GetCreationParameters(&creation);
    if (SUCCEEDED(result)) result = device->GetDisplayMode(&mode);
    if (FAILED(result)) return result;
    IDirect3D8* d3d = nullptr;
    // GetDirect3D adds a reference, which the Release after planning gives back; no return may
    // come between.
    result = device->GetDirect3D(&d3d);
    if (FAILED(result)) return result;

    TextureLimits limits;
    limits.maxWidth = caps.MaxTextureWidth;
    limits.maxHeight = caps.MaxTextureHeight;
    // Devices that allow other sizes only conditionally (no mips) still set POW2: rounded up too.
    limits.powerOfTwoOnly = (caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0;
    limits.squareOnly = (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0;
    limits.mipmaps = (caps.TextureCaps & D3DPTEXTURECAPS_MIPMAP) != 0;
    // A scratch texture need not be one the device can use.
    auto isSupported = [&](D3DFORMAT candidate) {
        // The usage is part of the test, so a format the device can sample may still be refused,
        // for example as a render target.
        return pool == D3DPOOL_SCRATCH ||
               SUCCEEDED(d3d->CheckDeviceFormat(creation.AdapterOrdinal, creation.DeviceType, mode.Format, usage,
                                                D3DRTYPE_TEXTURE, candidate));
    };
    bool planned = PlanTexture(width, height, levels, format, defaultWidth, defaultHeight, naturalFormat, limits,
                               isSupported, plan);
    // Not earlier: isSupported calls through d3d while PlanTexture runs.
    d3d->Release();
    return planned ? S_OK : D3DERR_NOTAVAILABLE;
}

// Fills a new texture from the image. Default-pool textures cannot be locked, so they
// are filled through a system-memory copy and UpdateTexture.
HRESULT CreateFilledTexture(IDirect3DDevice8* device, const Image& image, const TexturePlan& plan, DWORD usage,
                            D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colourKey,
                            IDirect3DTexture8** texture) {
    HRESULT result = device->CreateTexture(plan.width, plan.height, plan.levels, usage, plan.format, pool, texture);
    if (FAILED(result)) return result;  // the device's own code, D3DERR_OUTOFVIDEOMEMORY among them
    IDirect3DTexture8* filled = *texture;
    IDirect3DTexture8* staging = nullptr;
    // The copy has the same size, levels and format, since UpdateTexture converts nothing. Its
    // usage is 0 because the caller's usage, such as render target, belongs to the default-pool
    // texture.
    if (pool == D3DPOOL_DEFAULT) {
        result = device->CreateTexture(plan.width, plan.height, plan.levels, 0, plan.format, D3DPOOL_SYSTEMMEM,
                                       &staging);
        filled = staging;
    }
    if (SUCCEEDED(result)) {
        TextureLevelTarget target(filled);
        result = FillTextureLevels(image, plan, filter, mipFilter, colourKey, &target);
    }
    // For other pools staging is null and the texture itself was filled.
    if (SUCCEEDED(result) && staging) result = device->UpdateTexture(staging, *texture);
    if (staging) staging->Release();
    // The texture already exists when a later step fails, so it is released and the pointer
    // cleared: the caller gets either a filled texture or null.
    if (FAILED(result)) {
        (*texture)->Release();
        *texture = nullptr;
    }
    return result;
}

}  // namespace
}  // namespace d3dx

using namespace d3dx;

// Decodes, reports the source data, plans, then creates: the device is not used until the bytes
// have proved to be an image.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* pDevice, const void* pSrcData, UINT SrcDataSize,
                                            UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                                            D3DFORMAT Format, D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                            D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                            PALETTEENTRY* /*pPalette*/, IDirect3DTexture8** ppTexture) {
    if (!ppTexture) return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    if (!pDevice || !pSrcData || SrcDataSize == 0) return D3DERR_INVALIDCALL;
    Image image;
    if (!DecodeImage(pSrcData, SrcDataSize, &image)) return D3DXERR_INVALIDDATA;
    // Written before planning, so it is filled in even if the texture then cannot be made. Width
    // and Height are the file's, not the texture's; Depth and MipLevels are 1 because an Image
    // holds a single flat picture.
    if (pSrcInfo) {
        pSrcInfo->Width = static_cast<UINT>(image.width);
        pSrcInfo->Height = static_cast<UINT>(image.height);
        pSrcInfo->Depth = 1;
        pSrcInfo->MipLevels = 1;
        pSrcInfo->Format = image.sourceFormat;
        // The cast relies on ImageFileFormat and D3DXIMAGE_FILEFORMAT keeping the same order: Bmp
        // 0, Jpeg 1, Tga 2, Png 3.
        pSrcInfo->ImageFileFormat = static_cast<D3DXIMAGE_FILEFORMAT>(image.fileFormat);
    }
    TexturePlan plan;
    // The decoded size and format serve as defaults for Width, Height and Format.
    HRESULT result = PlanForDevice(pDevice, Width, Height, MipLevels, Usage, Format, Pool, image.width, image.height,
                                   image.sourceFormat, &plan);
    if (FAILED(result)) return result;
    return CreateFilledTexture(pDevice, image, plan, Usage, Pool, Filter, MipFilter, ColorKey, ppTexture);
}

// Loads the file into memory and leaves the rest, the device check included, to the in-memory
// function.
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice8* pDevice, const char* pSrcFile, UINT Width, UINT Height,
                                     UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                     DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                     PALETTEENTRY* pPalette, IDirect3DTexture8** ppTexture) {
    if (!ppTexture) return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    if (!pSrcFile) return D3DERR_INVALIDCALL;
    FILE* file = std::fopen(pSrcFile, "rb");
    if (!file) return E_FAIL;
    std::vector<unsigned char> bytes;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    // Refuses an empty file, a failed size query (-1) or more than 256 MiB; that limit also keeps
    // the size within the UINT passed on. The second seek is needed because the first left the
    // position at the end.
    bool read = size > 0 && size <= kMaxImageFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (read) {
        bytes.resize(static_cast<size_t>(size));
        // A short read counts as failure, so a partly read file is not decoded.
        read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    // Closed before the result is tested, so both outcomes release the file.
    std::fclose(file);
    if (!read) return E_FAIL;
    return D3DXCreateTextureFromFileInMemoryEx(pDevice, bytes.data(), static_cast<UINT>(bytes.size()), Width, Height,
                                               MipLevels, Usage, Format, Pool, Filter, MipFilter, ColorKey, pSrcInfo,
                                               pPalette, ppTexture);
}

HRESULT D3DXCreateTexture(IDirect3DDevice8* pDevice, UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                          D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture8** ppTexture) {
    if (!ppTexture) return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    if (!pDevice) return D3DERR_INVALIDCALL;
    TexturePlan plan;
    // With no image to take defaults from, kDefaultEmptyTextureSide and D3DFMT_A8R8G8B8 stand in.
    HRESULT result = PlanForDevice(pDevice, Width, Height, MipLevels, Usage, Format, Pool, kDefaultEmptyTextureSide,
                                   kDefaultEmptyTextureSide, D3DFMT_A8R8G8B8, &plan);
    if (FAILED(result)) return result;
    // No level is locked or written, so a default-pool texture needs no staging copy here.
    return pDevice->CreateTexture(plan.width, plan.height, plan.levels, Usage, plan.format, Pool, ppTexture);
}
