// The two vertex shader texts as staged for the archive: they assemble with our
// D3DXAssembleShader as the saver calls it (flags 0, no constants), read only the
// registers the water and the ribbons load, and compute the outputs those draws need.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EffectsTestSupport.h"
#include "d3dx/D3dxShader.h"
#include "d3dx/ShaderAssembler.h"

namespace {

using namespace d3dx;

// One register operand as the token stream names it.
struct Operand {
    DWORD type;
    DWORD number;
    DWORD selector;  // write mask of a destination, swizzle of a source
    // Set for sources only; Decode leaves it false for a destination.
    bool negate;
    // Equality on every field lets a test compare a whole decoded program with a written list in
    // one EXPECT_EQ.
    bool operator==(const Operand& o) const
    {
        return type == o.type && number == o.number && selector == o.selector && negate == o.negate;
    }
};

// One opcode with its operands. The sources keep their token order, which matters because a matrix
// macro's matrix is the second one.
struct Instruction {
    DWORD opcode;
    Operand destination;
    std::vector<Operand> sources;
    bool operator==(const Instruction& o) const
    {
        return opcode == o.opcode && destination == o.destination && sources == o.sources;
    }
};

// Tells AssembleStaged how many tokens to take after the destination. A wrong count shifts every
// later instruction, so an opcode that does not take two sources needs its own case; the matrix
// macros do take two.
int SourceCount(DWORD opcode)
{
    switch (opcode) {
    case kOpMov: case kOpRcp: case kOpRsq: case kOpExp: case kOpLog: case kOpLit: case kOpFrc: case kOpExpp:
    case kOpLogp: return 1;
    case kOpMad: return 3;
    default: return 2;
    }
}

// Rows of the matrix a macro reads from its second source.
int MatrixRows(DWORD opcode)
{
    // The digit after the x is the number of rows. The token names only the first register, so
    // m4x4 with c4 reads c4, c5, c6 and c7.
    switch (opcode) {
    case kOpM4x4: case kOpM3x4: return 4;
    case kOpM4x3: case kOpM3x3: return 3;
    case kOpM3x2: return 2;
    default: return 1;
    }
}

Operand Decode(DWORD token, bool destination)
{
    // A write mask has four bits, one per component; a swizzle has eight, two per component. Both
    // are shifted down to bit 0, so the expected values below are written without the shift.
    const DWORD selector = destination ? (token >> kWriteMaskShift) & 0xF : (token >> kSwizzleShift) & 0xFF;
    return {(token >> kRegisterTypeShift) & 7, token & kRegisterNumberMask, selector,
            !destination && (token & kSourceNegate) != 0};
}

struct Program {
    DWORD version = 0;
    std::vector<Instruction> instructions;
};

// Assembles the staged text the way the saver does and splits the tokens into instructions.
bool AssembleStaged(const std::string& member, Program* program)
{
    std::vector<uint8_t> text;
    if (!ReadWholeFile(StagedPath(member).c_str(), &text)) return false;
    LPD3DXBUFFER code = nullptr;
    if (D3DXAssembleShader(text.data(), static_cast<UINT>(text.size()), 0, nullptr, &code, nullptr) != S_OK)
        return false;
    // The first token is the version and the last the end token; the instructions lie between
    // them.
    const DWORD* tokens = static_cast<const DWORD*>(code->GetBufferPointer());
    const size_t count = code->GetBufferSize() / sizeof(DWORD);
    bool ok = count >= 2 && tokens[count - 1] == kShaderEndToken;
    program->version = tokens[0];
    // Each pass takes at least the opcode token, so the loop ends, and it stops before the end
    // token.
    for (size_t i = 1; ok && i + 1 < count;) {
        Instruction instruction{tokens[i++], {}, {}};
        const size_t operands = 1 + SourceCount(instruction.opcode);
        // A nop has no operands and is skipped. Any other instruction whose operands would reach
        // the end token makes the result false and ends the loop. With 5 tokens, a mov at token 1
        // has its operands at 2 and 3, and 2 + 2 = 4 still fits; with 4 tokens it does not.
        if (instruction.opcode == kOpNop || i + operands > count - 1) {
            ok = instruction.opcode == kOpNop;
            continue;
        }
        instruction.destination = Decode(tokens[i++], true);
        for (size_t s = 1; s < operands; ++s) instruction.sources.push_back(Decode(tokens[i++], false));
        program->instructions.push_back(instruction);
    }
    // The tokens lie inside this buffer, so it is released only after the loop, whether or not the
    // walk succeeded.
    code->Release();
    return ok;
}

// "v0", "c5", "r1", "oT0.x" and the like: every register an instruction reads, every
// output component it writes.
std::string Name(DWORD type, DWORD number)
{
    // Indexed by the register type, so the order must follow the token format. Raster outputs have
    // names of their own and return before the table is used.
    static const char* kPrefix[] = {"r", "v", "c", "a", "o", "oD", "oT"};
    if (type == kRegisterRasterOut) return number == 0 ? "oPos" : (number == 1 ? "oFog" : "oPts");
    return kPrefix[type] + std::to_string(number);
}

// Collects the names of the registers of one type that the program's sources use. The set drops
// repeats, so a test sees each register once however often it is read.
std::set<std::string> ReadRegisters(const Program& program, DWORD type)
{
    std::set<std::string> read;
    for (const Instruction& instruction : program.instructions)
        for (size_t s = 0; s < instruction.sources.size(); ++s) {
            const Operand& source = instruction.sources[s];
            if (source.type != type) continue;
            // Only the second source of a matrix macro stands for several registers; the vector in
            // the first is one register.
            const int rows = s == 1 ? MatrixRows(instruction.opcode) : 1;
            for (int row = 0; row < rows; ++row) read.insert(Name(source.type, source.number + row));
        }
    return read;
}

std::set<std::string> WrittenOutputs(const Program& program)
{
    std::set<std::string> written;
    for (const Instruction& instruction : program.instructions) {
        const Operand& d = instruction.destination;
        // Writes to temporary registers are not outputs and are left out.
        if (d.type != kRegisterRasterOut && d.type != kRegisterAttributeOut && d.type != kRegisterTexCoordOut) continue;
        // Bit 0 of the mask is x and bit 3 is w, so mask 3 on oT0 adds "oT0.x" and "oT0.y".
        // Outputs written in parts by several instructions add up in the set.
        for (int c = 0; c < 4; ++c)
            if (d.selector & (1u << c)) written.insert(Name(d.type, d.number) + "." + "xyzw"[c]);
    }
    return written;
}

constexpr DWORD kAll = 0xF, kX = 1, kY = 2, kXY = 3;
// Two bits per component with x lowest: Swizzle(0, 1, 2, 3) is 0 + 4 + 32 + 192 = 0xE4, and
// Splat(2), which reads z four times, is 0xAA.
constexpr DWORD Swizzle(int x, int y, int z, int w) { return x | (y << 2) | (z << 4) | (w << 6); }
constexpr DWORD kXYZW = kIdentitySwizzle;
Operand Dst(DWORD type, DWORD n, DWORD mask) { return {type, n, mask, false}; }
Operand Src(DWORD type, DWORD n, DWORD swizzle, bool negate = false) { return {type, n, swizzle, negate}; }
constexpr DWORD Splat(int c) { return Swizzle(c, c, c, c); }

// Checks the water's registers first, so that a wrong one is named plainly, then the exact
// instructions. As an example of the projection, x = 2 and z = 4 give q = 0.25 and x q = 0.5; with
// c0 = (1, 0.5, 0) the result is (0.5 + 1) x 0.5 + 0 = 0.75.
TEST(EffectShaders, WaterProgramProjectsIntoTheReflectionAndScrollsTheCaustics)
{
    Program program;
    ASSERT_TRUE(AssembleStaged("shaders/Project.vsh", &program));
    // The high half FFFE marks a vertex shader; the low half is version 1.0.
    EXPECT_EQ(program.version, 0xFFFE0100u);
    EXPECT_EQ(ReadRegisters(program, kRegisterInput), (std::set<std::string>{"v0", "v7"}));
    // The matrix macro accounts for c4 to c7, and c3 must stay unread.
    EXPECT_EQ(ReadRegisters(program, kRegisterConstant),
              (std::set<std::string>{"c0", "c1", "c2", "c4", "c5", "c6", "c7"}));
    EXPECT_EQ(WrittenOutputs(program),
              (std::set<std::string>{"oPos.x", "oPos.y", "oPos.z", "oPos.w", "oT0.x", "oT0.y", "oT1.x", "oT1.y"}));
    // p = v0 x c4..c7; q = 1 / p.z; oT1 = ((x q + c0.x) c0.y + c0.z, (-y q + c1.x) c1.y + c1.z);
    // oT0 = v7 + c2.
    const std::vector<Instruction> expected = {
        {kOpM4x4, Dst(kRegisterTemp, 0, kAll), {Src(kRegisterInput, 0, kXYZW), Src(kRegisterConstant, 4, kXYZW)}},
        {kOpMov, Dst(kRegisterRasterOut, 0, kAll), {Src(kRegisterTemp, 0, kXYZW)}},
        {kOpRcp, Dst(kRegisterTemp, 1, kX), {Src(kRegisterTemp, 0, Splat(2))}},
        {kOpMad, Dst(kRegisterTemp, 2, kX),
         {Src(kRegisterTemp, 0, Splat(0)), Src(kRegisterTemp, 1, Splat(0)), Src(kRegisterConstant, 0, Splat(0))}},
        {kOpMad, Dst(kRegisterTexCoordOut, 1, kX),
         {Src(kRegisterTemp, 2, Splat(0)), Src(kRegisterConstant, 0, Splat(1)), Src(kRegisterConstant, 0, Splat(2))}},
        {kOpMad, Dst(kRegisterTemp, 2, kY),
         {Src(kRegisterTemp, 0, Splat(1), true), Src(kRegisterTemp, 1, Splat(0)), Src(kRegisterConstant, 1, Splat(0))}},
        {kOpMad, Dst(kRegisterTexCoordOut, 1, kY),
         {Src(kRegisterTemp, 2, Splat(1)), Src(kRegisterConstant, 1, Splat(1)), Src(kRegisterConstant, 1, Splat(2))}},
        {kOpAdd, Dst(kRegisterTexCoordOut, 0, kXY), {Src(kRegisterInput, 7, kXYZW), Src(kRegisterConstant, 2, kXYZW)}},
    };
    // Order, temporaries, masks and swizzles all count, so a rewrite that computes the same
    // outputs another way fails and needs this list changed with it.
    EXPECT_EQ(program.instructions, expected);
}

TEST(EffectShaders, RibbonProgramIsTheFourStepsOfTheRoadLights)
{
    Program program;
    ASSERT_TRUE(AssembleStaged("shaders/River.vsh", &program));
    // Version 1.1, unlike the water's 1.0.
    EXPECT_EQ(program.version, 0xFFFE0101u);
    EXPECT_EQ(ReadRegisters(program, kRegisterInput), (std::set<std::string>{"v0", "v5", "v7"}));
    EXPECT_EQ(ReadRegisters(program, kRegisterConstant), (std::set<std::string>{"c1", "c4", "c5", "c6", "c7"}));
    EXPECT_EQ(WrittenOutputs(program), (std::set<std::string>{"oPos.x", "oPos.y", "oPos.z", "oPos.w", "oD0.x",
                                                              "oD0.y", "oD0.z", "oD0.w", "oT0.x", "oT0.y"}));
    // Clip position v0 x c4..c7, colour v5, u = v7.x - c1.x (the phase), v = v7.y.
    const std::vector<Instruction> expected = {
        {kOpM4x4, Dst(kRegisterRasterOut, 0, kAll), {Src(kRegisterInput, 0, kXYZW), Src(kRegisterConstant, 4, kXYZW)}},
        {kOpMov, Dst(kRegisterAttributeOut, 0, kAll), {Src(kRegisterInput, 5, kXYZW)}},
        {kOpAdd, Dst(kRegisterTemp, 0, kX), {Src(kRegisterInput, 7, Splat(0)), Src(kRegisterConstant, 1, Splat(0), true)}},
        {kOpMov, Dst(kRegisterTexCoordOut, 0, kX), {Src(kRegisterTemp, 0, Splat(0))}},
        {kOpMov, Dst(kRegisterTexCoordOut, 0, kY), {Src(kRegisterInput, 7, Splat(1))}},
    };
    // The two moves to oT0 differ only in mask and source, so the comparison also catches u and v
    // being swapped.
    EXPECT_EQ(program.instructions, expected);
}

}  // namespace
