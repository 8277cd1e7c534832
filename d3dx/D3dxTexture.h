#pragma once
// Textures made from image files in memory or on disk (JPEG, PNG, TGA, BMP) and empty
// textures, with the D3DX 8 calling conventions. The device calls are Windows-only.

#include "d3dx/D3dBase.h"

#ifndef D3DX_DEFAULT
#define D3DX_DEFAULT ((UINT)-1)
#endif

// Filters for the image-to-texture resize and the mip chain; D3DX_DEFAULT = box.
#define D3DX_FILTER_NONE 1
#define D3DX_FILTER_POINT 2
#define D3DX_FILTER_LINEAR 3
#define D3DX_FILTER_TRIANGLE 4
#define D3DX_FILTER_BOX 5

enum D3DXIMAGE_FILEFORMAT {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_FORCE_DWORD = 0x7fffffff
};

// What the file held before any conversion.
struct D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

#ifdef _WIN32

// Width/Height 0 or D3DX_DEFAULT: the image's size rounded up to powers of two.
// MipLevels 0 or D3DX_DEFAULT: a full chain down to 1x1. Format D3DFMT_UNKNOWN: the
// image's own format; an unsupported format is replaced by the nearest the device
// offers. ColorKey non-zero: pixels of that ARGB colour become transparent black.
// pSrcInfo may be NULL; pPalette is not used (no palettised formats are made).
// Results: S_OK and *ppTexture; D3DXERR_INVALIDDATA for bytes that are no readable
// image; D3DERR_INVALIDCALL for bad arguments; the device's own failure unchanged
// (D3DERR_OUTOFVIDEOMEMORY stays distinct). On failure *ppTexture is NULL.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* pDevice, const void* pSrcData, UINT SrcDataSize,
                                            UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                                            D3DFORMAT Format, D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                            D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                            PALETTEENTRY* pPalette, IDirect3DTexture8** ppTexture);

// As above, reading the whole file first; a file that cannot be read gives E_FAIL.
HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice8* pDevice, const char* pSrcFile,
                                     UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                                     D3DFORMAT Format, D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                     D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                     PALETTEENTRY* pPalette, IDirect3DTexture8** ppTexture);

// An empty texture; sizes, levels and format adjusted to the device as above.
HRESULT D3DXCreateTexture(IDirect3DDevice8* pDevice, UINT Width, UINT Height, UINT MipLevels,
                          DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture8** ppTexture);

#endif  // _WIN32
