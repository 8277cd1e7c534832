/*
 * Hands assembled shader tokens, constants and error text to the caller in reference-counted byte
 * buffers. D3DXAssembleShader first clears its outputs, then runs the assembler, and copies the
 * results from its local shader into buffers made by D3DXCreateBuffer. Each buffer starts with one
 * reference that belongs to the caller, who ends it with Release.
 */
#include "d3dx/D3dxShader.h"

#include <cstring>
#include <new>
#include <vector>

#include "d3dx/ShaderAssembler.h"

namespace {

class MemoryBuffer final : public ID3DXBuffer {
public:
    explicit MemoryBuffer(size_t size) : bytes_(size, 0) {}
    unsigned long AddRef() override { return ++references_; }
    unsigned long Release() override {
        // The count is kept in a local because the object, references_ included, is gone after the
        // delete.
        unsigned long left = --references_;
        if (left == 0) delete this;
        return left;
    }
    void* GetBufferPointer() override { return bytes_.empty() ? nullptr : bytes_.data(); }
    DWORD GetBufferSize() override { return static_cast<DWORD>(bytes_.size()); }

private:
    std::vector<unsigned char> bytes_;
    unsigned long references_ = 1;
};

HRESULT BufferFromBytes(const void* bytes, size_t size, LPD3DXBUFFER* ppBuffer) {
    HRESULT result = D3DXCreateBuffer(static_cast<DWORD>(size), ppBuffer);
    if (SUCCEEDED(result) && size) std::memcpy((*ppBuffer)->GetBufferPointer(), bytes, size);
    return result;
}

}  // namespace

HRESULT D3DXCreateBuffer(DWORD size, LPD3DXBUFFER* ppBuffer) {
    if (!ppBuffer) return D3DERR_INVALIDCALL;
    *ppBuffer = new (std::nothrow) MemoryBuffer(size);
    return *ppBuffer ? S_OK : E_OUTOFMEMORY;
}

HRESULT D3DXAssembleShader(const void* pSrcData, UINT SrcDataLen, DWORD Flags, LPD3DXBUFFER* ppConstants,
                           LPD3DXBUFFER* ppCompiledShader, LPD3DXBUFFER* ppCompilationErrors) {
    if (ppConstants) *ppConstants = nullptr;
    if (ppCompiledShader) *ppCompiledShader = nullptr;
    if (ppCompilationErrors) *ppCompilationErrors = nullptr;
    // Comes after the outputs are cleared, so a rejected call leaves null pointers too.
    if (!pSrcData || !ppCompiledShader) return D3DERR_INVALIDCALL;

    d3dx::AssembledShader shader;
    std::string error;
    if (!d3dx::AssembleVertexShader(static_cast<const char*>(pSrcData), SrcDataLen,
                                    (Flags & D3DXASM_SKIPVALIDATION) == 0, &shader, &error)) {
        // The extra byte carries the terminating NUL. The outcome is not checked: the caller gets
        // D3DXERR_INVALIDDATA either way.
        if (ppCompilationErrors) BufferFromBytes(error.c_str(), error.size() + 1, ppCompilationErrors);
        return D3DXERR_INVALIDDATA;
    }
    HRESULT result = BufferFromBytes(shader.tokens.data(), shader.tokens.size() * sizeof(DWORD), ppCompiledShader);
    if (FAILED(result)) return result;
    if (ppConstants && !shader.constants.empty()) {
        result = BufferFromBytes(shader.constants.data(), shader.constants.size() * sizeof(DWORD), ppConstants);
        // The shader without its constants would be incomplete, so both are given or neither.
        if (FAILED(result)) {
            (*ppCompiledShader)->Release();
            *ppCompiledShader = nullptr;
            return result;
        }
    }
    return S_OK;
}
