#pragma once
// The vs.1.0 / vs.1.1 assembler behind D3DXAssembleShader: text in, DWORD tokens out.

#include <cstddef>
#include <string>
#include <vector>

#include "d3dx/D3dBase.h"

namespace d3dx {

// Token layout of Direct3D 8 vertex shaders.
constexpr DWORD kShaderEndToken = 0x0000FFFF;
constexpr DWORD kVertexShaderVersionBase = 0xFFFE0000;
constexpr DWORD kParameterTokenBit = 0x80000000;
constexpr int kRegisterTypeShift = 28;
constexpr int kWriteMaskShift = 16;
constexpr int kSwizzleShift = 16;
constexpr int kSourceModifierShift = 24;
constexpr DWORD kSourceNegate = 1u << kSourceModifierShift;
constexpr DWORD kRelativeAddressBit = 1u << 13;
constexpr DWORD kRegisterNumberMask = 0x7FF;
constexpr DWORD kIdentitySwizzle = 0xE4;  // x y z w

enum ShaderRegisterType : DWORD {
    kRegisterTemp = 0,
    kRegisterInput = 1,
    kRegisterConstant = 2,
    kRegisterAddress = 3,
    kRegisterRasterOut = 4,     // oPos 0, oFog 1, oPts 2
    kRegisterAttributeOut = 5,  // oD0, oD1
    kRegisterTexCoordOut = 6,   // oT0 .. oT7
};

enum ShaderOpcode : DWORD {
    kOpNop = 0, kOpMov = 1, kOpAdd = 2, kOpSub = 3, kOpMad = 4, kOpMul = 5, kOpRcp = 6, kOpRsq = 7,
    kOpDp3 = 8, kOpDp4 = 9, kOpMin = 10, kOpMax = 11, kOpSlt = 12, kOpSge = 13, kOpExp = 14, kOpLog = 15,
    kOpLit = 16, kOpDst = 17, kOpFrc = 19, kOpM4x4 = 20, kOpM4x3 = 21, kOpM3x4 = 22, kOpM3x3 = 23,
    kOpM3x2 = 24, kOpExpp = 78, kOpLogp = 79,
};

// Register counts of vs.1.1.
constexpr int kMaxInputRegisters = 16;
constexpr int kMaxTempRegisters = 12;
constexpr int kMaxConstantRegisters = 256;
constexpr int kMaxColourOutputs = 2;
constexpr int kMaxTexCoordOutputs = 8;

// Declaration token of one `def` constant: D3DVSD_CONST(register, 1), then four floats.
constexpr DWORD kDeclarationConstantToken = (4u << 29) | (1u << 25);

struct AssembledShader {
    std::vector<DWORD> tokens;     // version, instructions, end token
    std::vector<DWORD> constants;  // declaration tokens of the `def` lines
};

// False with "line N: what" in *error for text that is not a valid vs.1.x shader.
bool AssembleVertexShader(const char* text, size_t length, bool validate, AssembledShader* shader,
                          std::string* error);

}  // namespace d3dx
