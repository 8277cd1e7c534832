/*
 * Gives the including code one set of Direct3D names on either platform. The branch without _WIN32
 * holds only data types, constants and macros, with no device interfaces, so code that calls a
 * device needs the Windows branch. What follows that block serves both branches, and the SDK names
 * there are each guarded so that a platform header's own definition wins.
 */
#pragma once
// The Direct3D 8 vocabulary every layer of the engine speaks. On Windows it is the
// platform's own d3d8.h; natively the platform-free code gets the few scalar types,
// structs and codes it needs, with the same values, so it builds and is tested there.

#ifdef _WIN32

#include <windows.h>
#include <d3d8.h>

#else

#include <cstdint>

// Fixed-width types keep the Windows sizes. A plain unsigned long would be 64 bits on many native
// targets and change the layout of structs and packed values.
typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef uint8_t BYTE;
typedef int32_t INT;
typedef uint32_t UINT;
typedef int32_t BOOL;
typedef float FLOAT;
// Signed on purpose: failure codes have the top bit set, so they turn negative and SUCCEEDED and
// FAILED need only test the sign. S_FALSE is 1 and so counts as success.
typedef int32_t HRESULT;
typedef DWORD D3DCOLOR;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_FAIL ((HRESULT)0x80004005)
#define E_NOTIMPL ((HRESULT)0x80004001)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_INVALIDARG ((HRESULT)0x80070057)

// Puts the code in the low 16 bits under the Direct3D failure prefix: 2156 is 0x86C, so
// D3DERR_INVALIDCALL is 0x8876086C.
#define MAKE_D3DHRESULT(code) ((HRESULT)(0x88760000u | (code)))
#define D3DERR_OUTOFVIDEOMEMORY MAKE_D3DHRESULT(380)
#define D3DERR_WRONGTEXTUREFORMAT MAKE_D3DHRESULT(2072)
#define D3DERR_NOTAVAILABLE MAKE_D3DHRESULT(2154)
#define D3DERR_INVALIDCALL MAKE_D3DHRESULT(2156)
#define D3DERR_DEVICELOST MAKE_D3DHRESULT(2152)
#define D3DERR_DEVICENOTRESET MAKE_D3DHRESULT(2153)

// Each part is masked to 8 bits, so 256 wraps to 0 instead of spilling into its neighbour. (0xff,
// 0x10, 0x20, 0x30) gives 0xff102030.
#define D3DCOLOR_ARGB(a, r, g, b) \
    ((D3DCOLOR)((((a) & 0xff) << 24) | (((r) & 0xff) << 16) | (((g) & 0xff) << 8) | ((b) & 0xff)))
#define D3DCOLOR_XRGB(r, g, b) D3DCOLOR_ARGB(0xff, r, g, b)

// The first character lands in the lowest byte, so the code reads in order in a little-endian
// file: 'D', 'X', 'T', '1' gives 0x31545844.
#define MAKEFOURCC(a, b, c, d) \
    ((DWORD)(BYTE)(a) | ((DWORD)(BYTE)(b) << 8) | ((DWORD)(BYTE)(c) << 16) | ((DWORD)(BYTE)(d) << 24))

enum D3DFORMAT {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_P8 = 41,
    D3DFMT_L8 = 50,
    D3DFMT_D16 = 80,
    D3DFMT_D24S8 = 75,
    D3DFMT_D24X8 = 77,
    D3DFMT_DXT1 = MAKEFOURCC('D', 'X', 'T', '1'),
    D3DFMT_DXT2 = MAKEFOURCC('D', 'X', 'T', '2'),
    D3DFMT_DXT3 = MAKEFOURCC('D', 'X', 'T', '3'),
    D3DFMT_DXT4 = MAKEFOURCC('D', 'X', 'T', '4'),
    D3DFMT_DXT5 = MAKEFOURCC('D', 'X', 'T', '5'),
    // Never used as a format; it makes the compiler give the enum at least 32 bits, as in the SDK.
    D3DFMT_FORCE_DWORD = 0x7fffffff
};

enum D3DPOOL {
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
    D3DPOOL_SCRATCH = 3,
    D3DPOOL_FORCE_DWORD = 0x7fffffff
};

#define D3DUSAGE_RENDERTARGET 0x00000001L
#define D3DUSAGE_DEPTHSTENCIL 0x00000002L

#ifndef D3DVECTOR_DEFINED
struct D3DVECTOR {
    float x, y, z;
};
#define D3DVECTOR_DEFINED
#endif

// Both views share the same 16 floats, row by row. The names count from 1 and the indices from 0,
// so _42 is m[3][1].
struct D3DMATRIX {
    union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };
};

struct D3DCOLORVALUE {
    float r, g, b, a;
};

struct D3DMATERIAL8 {
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Ambient;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Emissive;
    float Power;
};

#endif  // _WIN32

// The D3DX layer's own failure: the image bytes or shader text are not valid.
#define D3DXERR_INVALIDDATA ((HRESULT)0x88760B59)

// Present in the Direct3D 8 headers of the SDK but missing from mingw-w64's.
#ifndef D3DPRESENT_RATE_DEFAULT
#define D3DPRESENT_RATE_DEFAULT 0x00000000
#endif
#ifndef D3DSGR_NO_CALIBRATION
#define D3DSGR_NO_CALIBRATION 0x00000000L
#endif
#ifndef D3DSGR_CALIBRATE
#define D3DSGR_CALIBRATE 0x00000001L
#endif
#ifndef D3DCURSOR_IMMEDIATE_UPDATE
#define D3DCURSOR_IMMEDIATE_UPDATE 0x00000001L
#endif

// Vertex-shader declaration tokens, also missing from mingw-w64's headers.
#ifndef D3DVSD_END
#define D3DVSD_TOKENTYPESHIFT 29
// The token type sits in the top three bits of each 32-bit token, and the macros below fill in the
// rest.
#define D3DVSD_TOKEN_NOP 0
#define D3DVSD_TOKEN_STREAM 1
#define D3DVSD_TOKEN_STREAMDATA 2
#define D3DVSD_TOKEN_CONSTMEM 4
#define D3DVSD_TOKEN_END 7
#define D3DVSD_DATATYPESHIFT 16
#define D3DVSD_CONSTCOUNTSHIFT 25
#define D3DVSD_STREAM(stream) (((DWORD)D3DVSD_TOKEN_STREAM << D3DVSD_TOKENTYPESHIFT) | (DWORD)(stream))
// Register 3 as D3DVSDT_FLOAT3 gives 0x40000000 | 0x20000 | 3 = 0x40020003.
#define D3DVSD_REG(reg, type) \
    (((DWORD)D3DVSD_TOKEN_STREAMDATA << D3DVSD_TOKENTYPESHIFT) | ((DWORD)(type) << D3DVSD_DATATYPESHIFT) | (DWORD)(reg))
// Shares its token type with D3DVSD_REG; the extra bit 0x10000000 marks it as a skip. The count is
// in DWORDs, so skipping 2 passes over 8 bytes and gives 0x50020000.
#define D3DVSD_SKIP(count) \
    (((DWORD)D3DVSD_TOKEN_STREAMDATA << D3DVSD_TOKENTYPESHIFT) | 0x10000000u | ((DWORD)(count) << D3DVSD_DATATYPESHIFT))
// One constant at address 4 gives 0x80000000 | 0x02000000 | 4 = 0x82000004. The values themselves
// follow this token, four DWORDs for each constant.
#define D3DVSD_CONST(address, count) \
    (((DWORD)D3DVSD_TOKEN_CONSTMEM << D3DVSD_TOKENTYPESHIFT) | ((DWORD)(count) << D3DVSD_CONSTCOUNTSHIFT) | (DWORD)(address))
#define D3DVSD_NOP() 0x00000000u
#define D3DVSD_END() 0xFFFFFFFFu
#define D3DVSDT_FLOAT1 0x00
#define D3DVSDT_FLOAT2 0x01
#define D3DVSDT_FLOAT3 0x02
#define D3DVSDT_FLOAT4 0x03
#define D3DVSDT_D3DCOLOR 0x04
#define D3DVSDT_UBYTE4 0x05
#define D3DVSDT_SHORT2 0x06
#define D3DVSDT_SHORT4 0x07
#endif
