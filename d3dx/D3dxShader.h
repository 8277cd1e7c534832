#pragma once
// Vertex shader assembly for vs.1.0 and vs.1.1 text into the token stream that
// IDirect3DDevice8::CreateVertexShader takes. Platform-free.

#include "d3dx/D3dBase.h"

// A reference-counted block of bytes, handed out by D3DXAssembleShader.
class ID3DXBuffer {
public:
    virtual unsigned long AddRef() = 0;
    // Frees the buffer when the last reference goes.
    virtual unsigned long Release() = 0;
    virtual void* GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;

protected:
    virtual ~ID3DXBuffer() = default;
};
typedef ID3DXBuffer* LPD3DXBUFFER;

// Makes a buffer of size bytes, zero-filled, with one reference.
HRESULT D3DXCreateBuffer(DWORD size, LPD3DXBUFFER* ppBuffer);

#define D3DXASM_DEBUG 0x0001
#define D3DXASM_SKIPVALIDATION 0x0002

// Assembles SrcDataLen bytes of shader text (a NUL ends it early).
// On success *ppCompiledShader holds the DWORD tokens (version, instructions, end
// token 0x0000FFFF); ppConstants, when given, receives the constants of the `def`
// lines as vertex-declaration tokens (D3DVSD_CONST), or NULL when there are none; the
// tokens never hold them, so a caller that passes no ppConstants loads those registers
// itself (SetVertexShaderConstant).
// On a syntax error returns D3DXERR_INVALIDDATA, gives no shader buffer, and, when
// ppCompilationErrors is given, a NUL-terminated text naming the line and the fault.
HRESULT D3DXAssembleShader(const void* pSrcData, UINT SrcDataLen, DWORD Flags,
                           LPD3DXBUFFER* ppConstants, LPD3DXBUFFER* ppCompiledShader,
                           LPD3DXBUFFER* ppCompilationErrors);
