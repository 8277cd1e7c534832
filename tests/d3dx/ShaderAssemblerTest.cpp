// The assembler's token streams are run by a small vs.1.1 interpreter on sample
// inputs: a stream that decodes to the wrong registers, swizzles or opcodes gives the
// wrong outputs.

#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "d3dx/D3dxShader.h"
#include "d3dx/ShaderAssembler.h"

namespace {

using namespace d3dx;

// A plain aggregate, so the tests can fill registers with brace lists.
struct Vec4 {
    float v[4];
};

// The register file of the interpreter together with the code that runs a token stream on it. All
// registers start at zero, so a component that no instruction writes reads as 0 afterwards. A test
// sets input and constant, calls Run, then reads the outputs and temporaries.
struct Machine {
    Vec4 input[16] = {};
    Vec4 constant[256] = {};
    Vec4 temp[12] = {};
    Vec4 position = {}, fog = {}, pointSize = {};
    Vec4 colour[2] = {}, texCoord[8] = {};
    // The whole-number value of a0.x, set through Write and added to the constant number by
    // Register.
    int address = 0;

    // Maps a parameter token to its storage by the type bits and register number. The number
    // indexes the arrays directly, so a stream must stay within their sizes. The address register
    // has no storage here; Write deals with it before asking.
    Vec4* Register(DWORD token) {
        DWORD type = (token >> kRegisterTypeShift) & 7, n = token & kRegisterNumberMask;
        switch (type) {
        case kRegisterTemp: return &temp[n];
        case kRegisterInput: return &input[n];
        case kRegisterConstant:
            // A relative token carries the fixed part of the index: with a0.x = 2, c[a0.x + 3]
            // holds 3 and reads c5.
            if (token & kRelativeAddressBit) n += address;
            return &constant[n];
        // One register type covers three outputs, told apart by number: 0 is the position, 1 the
        // fog, and anything else the point size.
        case kRegisterRasterOut: return n == 0 ? &position : (n == 1 ? &fog : &pointSize);
        case kRegisterAttributeOut: return &colour[n];
        case kRegisterTexCoordOut: return &texCoord[n];
        default: return nullptr;
        }
    }
    // Fetches an operand as the instruction sees it, swizzled first and then negated. rowOffset
    // steps on from the register named, after relative addressing, and gives the matrix
    // instructions their consecutive rows.
    Vec4 Source(DWORD token, int rowOffset = 0) {
        Vec4 value = *(Register(token) + rowOffset), out;
        for (int i = 0; i < 4; ++i) {
            // The swizzle has two bits for each result component, x lowest. 0xE4 is 11 10 01 00
            // and leaves the order alone, while 0x55 puts y in all four places.
            out.v[i] = value.v[(token >> (kSwizzleShift + 2 * i)) & 3];
            if (token & kSourceNegate) out.v[i] = -out.v[i];
        }
        return out;
    }
    void Write(DWORD token, const Vec4& value) {
        if (((token >> kRegisterTypeShift) & 7) == kRegisterAddress) {
            // The address is rounded down, so 2.7 becomes 2 and -0.5 becomes -1. Only x is used
            // and the write mask is not consulted.
            address = static_cast<int>(std::floor(value.v[0]));
            return;
        }
        // Components outside the mask keep their old values, which lets two instructions fill
        // oT0.x and oT0.y one after the other.
        Vec4* target = Register(token);
        for (int i = 0; i < 4; ++i)
            if (token & (1u << (kWriteMaskShift + i))) target->v[i] = value.v[i];
    }

    // n is 3 or 4; with 3 the w components take no part.
    static float Dot(const Vec4& a, const Vec4& b, int n) {
        float sum = 0;
        for (int i = 0; i < n; ++i) sum += a.v[i] * b.v[i];
        return sum;
    }
    // Scalar results go to all four components, and the write mask of the destination then picks
    // the ones to keep.
    static Vec4 Splat(float f) { return Vec4{{f, f, f, f}}; }

    // Runs a whole stream; false for a token it does not know.
    bool Run(const std::vector<DWORD>& tokens) {
        // Only the upper half of the version token is compared, so vs.1.0 and vs.1.1 streams both
        // run.
        if (tokens.empty() || (tokens[0] & 0xFFFF0000u) != kVertexShaderVersionBase) return false;
        size_t i = 1;
        while (i < tokens.size() && tokens[i] != kShaderEndToken) {
            DWORD op = tokens[i++];
            // nop is a lone token; reading a destination for it would swallow the next opcode.
            if (op == kOpNop) continue;
            // From here until the switch is done, i stays on the first source token.
            DWORD d = tokens[i++];
            // Sources are decoded anew on each use. That is sound because nothing is written until
            // after the switch, so an instruction such as add r2.x, r2.x, c0.x sees its old
            // operands throughout.
            auto src = [&](int k) { return Source(tokens[i + k]); };
            Vec4 r = {};
            // Two operands is the common case, and instructions with another number set it
            // themselves. A wrong count would make the next parameter token be taken for an
            // opcode.
            int sources = 2;
            switch (op) {
            case kOpMov: r = src(0); sources = 1; break;
            case kOpAdd: for (int c = 0; c < 4; ++c) r.v[c] = src(0).v[c] + src(1).v[c]; break;
            case kOpSub: for (int c = 0; c < 4; ++c) r.v[c] = src(0).v[c] - src(1).v[c]; break;
            case kOpMul: for (int c = 0; c < 4; ++c) r.v[c] = src(0).v[c] * src(1).v[c]; break;
            case kOpMad: for (int c = 0; c < 4; ++c) r.v[c] = src(0).v[c] * src(1).v[c] + src(2).v[c];
                         sources = 3; break;
            case kOpMin: for (int c = 0; c < 4; ++c) r.v[c] = std::fmin(src(0).v[c], src(1).v[c]); break;
            case kOpMax: for (int c = 0; c < 4; ++c) r.v[c] = std::fmax(src(0).v[c], src(1).v[c]); break;
            case kOpSlt: for (int c = 0; c < 4; ++c) r.v[c] = src(0).v[c] < src(1).v[c] ? 1.0f : 0.0f; break;
            case kOpSge: for (int c = 0; c < 4; ++c) r.v[c] = src(0).v[c] >= src(1).v[c] ? 1.0f : 0.0f; break;
            case kOpDp3: r = Splat(Dot(src(0), src(1), 3)); break;
            case kOpDp4: r = Splat(Dot(src(0), src(1), 4)); break;
            // A single-letter swizzle is repeated in all four places, so for rcp r1.x, r0.z the w
            // read here is r0.z.
            case kOpRcp: r = Splat(1.0f / src(0).v[3]); sources = 1; break;  // scalar ops read .w
            case kOpRsq: r = Splat(1.0f / std::sqrt(std::fabs(src(0).v[3]))); sources = 1; break;
            case kOpFrc: for (int c = 0; c < 4; ++c) r.v[c] = src(0).v[c] - std::floor(src(0).v[c]);
                         sources = 1; break;
            // The first digit is the number of components in each dot product and the second the
            // number of rows: m4x3 makes three 4-component products. Row k uses the constant
            // register k places after the one named.
            case kOpM4x4: case kOpM4x3: case kOpM3x4: case kOpM3x3: case kOpM3x2: {
                int columns = (op == kOpM4x4 || op == kOpM4x3) ? 4 : 3;
                int rows = op == kOpM4x4 || op == kOpM3x4 ? 4 : (op == kOpM3x2 ? 2 : 3);
                for (int row = 0; row < rows; ++row) r.v[row] = Dot(src(0), Source(tokens[i + 1], row), columns);
                break;
            }
            // exp, log, lit, dst, expp and logp end here; their encoding is checked by a test that
            // does not run the stream.
            default: return false;
            }
            i += sources;
            Write(d, r);
        }
        // The loop can also stop by running off the end, so success needs an end token that was
        // reached and is the very last token.
        return i < tokens.size() && i == tokens.size() - 1;
    }
};

// Assembles text that is expected to be valid. A failure is recorded with the assembler's message
// but does not stop the calling test, which then works on whatever tokens came back. Values from
// def lines are handed out separately through constants.
std::vector<DWORD> Assemble(const std::string& text, std::vector<DWORD>* constants = nullptr) {
    AssembledShader shader;
    std::string error;
    EXPECT_TRUE(AssembleVertexShader(text.data(), text.size(), true, &shader, &error)) << error;
    if (constants) *constants = shader.constants;
    return shader.tokens;
}

// Compares the stream bit for bit, then runs it, so that both the encoding and its meaning are
// pinned down. The text also has CRLF line ends, a double space and commas without spaces.
TEST(ShaderAssembler, RibbonShaderTokensExactly) {
    const std::string text = "vs.1.1\r\nm4x4 oPos, v0, c4\r\nmov oD0, v5\r\nadd  r0.x,v7.x,-c1.x\r\n"
                             "mov oT0.x, r0.x\r\nmov oT0.y, v7.y\r\n";
    std::vector<DWORD> tokens = Assemble(text);
    // Parameter tokens have the top bit set, the register type from bit 28 and the number in the
    // low bits. A destination has its write mask from bit 16 (F for all, 1 for x, 2 for y), a
    // source its swizzle there (E4 unchanged, 00 for .x, 55 for .y). The 1 in 0x81000001 is the
    // minus sign of -c1.x.
    const std::vector<DWORD> expected = {
        0xFFFE0101,
        kOpM4x4, 0x800F0000 | (kRegisterRasterOut << 28), 0x80E40000 | (kRegisterInput << 28),
        0x80E40004 | (kRegisterConstant << 28),
        kOpMov, 0x800F0000 | (kRegisterAttributeOut << 28), 0x80E40005 | (kRegisterInput << 28),
        kOpAdd, 0x80010000 | (kRegisterTemp << 28), 0x80000007 | (kRegisterInput << 28),
        0x81000001 | (kRegisterConstant << 28),
        kOpMov, 0x80010000 | (kRegisterTexCoordOut << 28), 0x80000000 | (kRegisterTemp << 28),
        kOpMov, 0x80020000 | (kRegisterTexCoordOut << 28), 0x80550007 | (kRegisterInput << 28),
        0x0000FFFF};
    EXPECT_EQ(tokens, expected);

    Machine machine;
    machine.input[0] = {{1, 2, 3, 1}};
    machine.input[5] = {{0.25f, 0.5f, 0.75f, 1}};
    machine.input[7] = {{0.9f, 0.4f, 0, 0}};
    machine.constant[1] = {{0.3f, 0, 0, 0}};
    for (int row = 0; row < 4; ++row)  // c4..c7: a transposed translation by (10, 20, 30)
        machine.constant[4 + row] = {{row == 0 ? 1.0f : 0, row == 1 ? 1.0f : 0, row == 2 ? 1.0f : 0, 1}};
    // The matrix instruction takes dot products with rows, so the translation sits in the w of
    // each row: x becomes 1 * 1 + 10 * 1 = 11.
    machine.constant[4].v[3] = 10;
    machine.constant[5].v[3] = 20;
    machine.constant[6].v[3] = 30;
    ASSERT_TRUE(machine.Run(tokens));
    EXPECT_FLOAT_EQ(machine.position.v[0], 11);
    EXPECT_FLOAT_EQ(machine.position.v[1], 22);
    EXPECT_FLOAT_EQ(machine.position.v[2], 33);
    EXPECT_FLOAT_EQ(machine.position.v[3], 1);
    EXPECT_FLOAT_EQ(machine.colour[0].v[2], 0.75f);
    // From the add with a negated constant: 0.9 - 0.3.
    EXPECT_FLOAT_EQ(machine.texCoord[0].v[0], 0.6f);
    EXPECT_FLOAT_EQ(machine.texCoord[0].v[1], 0.4f);
}

// A longer program that mixes comment styles, a comment before the version line, an upper-case
// opcode, partial masks and a reversed swizzle. The commented-out mov must vanish altogether.
TEST(ShaderAssembler, WaterStyleShaderRunsOnSampleInputs) {
    const std::string text =
        "; water\n"
        "vs.1.0\n"
        "// mov oD0, c3\n"
        "m4x4 r0, v0, c4            ; clip position\n"
        "mov oPos, r0\n"
        "rcp r1.x, r0.z\n"
        "mul r2.x, r0.x, r1.x\n"
        "add r2.x, r2.x, c0.x\n"
        "mad oT1.x, r2.x, c0.y, c0.z\n"
        "mul r2.y, -r0.y, r1.x\n"
        "add r2.y, r2.y, c1.x\n"
        "mad oT1.y, r2.y, c1.y, c1.z\n"
        "ADD oT0.xy, v7, c2\n"
        "dp4 r3.x, v0, c8\n"
        "m3x3 r4.xyz, v0, c4\n"
        "sge r5, v0.wzyx, c0\n"
        "frc r6, c9\n";
    std::vector<DWORD> tokens = Assemble(text);
    EXPECT_EQ(tokens.front(), 0xFFFE0100u);
    Machine machine;
    machine.input[0] = {{2, 4, 8, 1}};
    machine.input[7] = {{0.5f, 0.25f, 0, 0}};
    // With the identity in c4 to c7, r0 equals v0 = (2, 4, 8, 1), which keeps the later results
    // easy to follow.
    for (int row = 0; row < 4; ++row) machine.constant[4 + row].v[row] = 1;  // identity
    machine.constant[0] = {{1, 0.5f, 0.125f, 2}};
    machine.constant[1] = {{1, -0.5f, 0.25f, 0}};
    machine.constant[2] = {{0.1f, 0.2f, 0, 0}};
    machine.constant[8] = {{1, 1, 1, 1}};
    machine.constant[9] = {{1.25f, -0.25f, 3, 0}};
    ASSERT_TRUE(machine.Run(tokens));
    EXPECT_FLOAT_EQ(machine.position.v[2], 8);
    // r0.x / r0.z, shifted by c0.x, scaled by c0.y and offset by c0.z: 1.25 * 0.5 + 0.125 = 0.75.
    EXPECT_FLOAT_EQ(machine.texCoord[1].v[0], (2.0f / 8 + 1) * 0.5f + 0.125f);
    // The same steps with -r0.y and the values of c1: 0.5 * -0.5 + 0.25 = 0.
    EXPECT_FLOAT_EQ(machine.texCoord[1].v[1], (-4.0f / 8 + 1) * -0.5f + 0.25f);
    EXPECT_FLOAT_EQ(machine.texCoord[0].v[0], 0.6f);
    EXPECT_FLOAT_EQ(machine.texCoord[0].v[1], 0.45f);
    EXPECT_FLOAT_EQ(machine.texCoord[0].v[2], 0.0f);  // masked off
    // c8 is all ones, so dp4 adds up v0: 2 + 4 + 8 + 1.
    EXPECT_FLOAT_EQ(machine.temp[3].v[0], 15);
    EXPECT_FLOAT_EQ(machine.temp[4].v[2], 8);
    EXPECT_FLOAT_EQ(machine.temp[4].v[3], 0);
    EXPECT_FLOAT_EQ(machine.temp[5].v[0], 1);  // v0.w 1 >= c0.x 1
    EXPECT_FLOAT_EQ(machine.temp[5].v[1], 1);  // v0.z 8 >= c0.y 0.5
    EXPECT_FLOAT_EQ(machine.temp[5].v[2], 1);  // v0.y 4 >= c0.z 0.125
    EXPECT_FLOAT_EQ(machine.temp[5].v[3], 1);  // v0.x 2 >= c0.w 2
    // The fraction is taken from the floor: -0.25 - (-1) = 0.75, not 0.25.
    EXPECT_FLOAT_EQ(machine.temp[6].v[1], 0.75f);
}

// Covers both spellings of a relative index, offset last and offset first, and the index without
// an offset.
TEST(ShaderAssembler, RelativeAddressingAndDefConstants) {
    std::vector<DWORD> constants;
    std::vector<DWORD> tokens = Assemble(
        "vs.1.1\n"
        "def c20, 1.5, -2, 0.25, 4\n"
        "mov a0.x, v1.x\n"
        "mov r0, c[a0.x + 3]\n"
        "mov r1, c[2 + a0.x]\n"
        "mov oPos, c[a0.x]\n",
        &constants);
    // One def gives five words, a header with the register number and then four floats. They are
    // returned apart from the instruction stream, whose first instruction still follows the
    // version token directly.
    ASSERT_EQ(constants.size(), 5u);
    EXPECT_EQ(constants[0], kDeclarationConstantToken | 20u);
    float second;
    // The words hold raw float bits, so they are copied, not converted. Word 2 is the second
    // number, after the header and the first.
    std::memcpy(&second, &constants[2], 4);
    EXPECT_FLOAT_EQ(second, -2.0f);
    EXPECT_TRUE(tokens[6] & kRelativeAddressBit);  // version, mov a0 (3 tokens), mov, r0, c[a0.x + 3]
    EXPECT_EQ(tokens[6] & kRegisterNumberMask, 3u);

    Machine machine;
    machine.input[1] = {{2.7f, 0, 0, 0}};  // a0.x = 2
    // Each constant holds ten times its own number, so a result tells which register was read:
    // c[a0.x + 3] with a0.x = 2 gives 50.
    for (int i = 0; i < 8; ++i) machine.constant[i] = Machine::Splat(float(i * 10));
    ASSERT_TRUE(machine.Run(tokens));
    EXPECT_FLOAT_EQ(machine.temp[0].v[0], 50);
    EXPECT_FLOAT_EQ(machine.temp[1].v[0], 40);
    EXPECT_FLOAT_EQ(machine.position.v[0], 20);
}

// Checks the opcode and operand layout of each instruction without running the program. The list
// of opcodes must stay in the same order as the text.
TEST(ShaderAssembler, EveryInstructionAndRegisterKindEncodes) {
    std::vector<DWORD> tokens = Assemble(
        "vs.1.1\nnop\nmov r11, v15\nadd oD1, r0, c95\nsub oT7, r0, r1\nmad oFog.x, r0, r1, r2\n"
        "mul oPts.x, r0, r1\nrcp r0, r1.y\nrsq r0, r1.x\ndp3 r0, r1, r2\ndp4 r0, r1, r2\nmin r0, r1, r2\n"
        "max r0, r1, r2\nslt r0, r1, r2\nsge r0, r1, r2\nexp r0, r1.w\nlog r0, r1.w\nlit r0, r1\n"
        "dst r0, r1, r2\nfrc r0, r1\nm4x4 r0, r1, c0\nm4x3 r0.xyz, r1, c0\nm3x4 r0, r1, c0\n"
        "m3x3 r0.xyz, r1, c0\nm3x2 r0.xy, r1, c0\nexpp r0, r1.w\nlogp r0, r1.w\n");
    // Opcodes in order, found by walking the stream with the operand counts.
    const DWORD opcodes[] = {kOpNop, kOpMov, kOpAdd, kOpSub, kOpMad, kOpMul, kOpRcp, kOpRsq, kOpDp3,
                             kOpDp4, kOpMin, kOpMax, kOpSlt, kOpSge, kOpExp, kOpLog, kOpLit, kOpDst,
                             kOpFrc, kOpM4x4, kOpM4x3, kOpM3x4, kOpM3x3, kOpM3x2, kOpExpp, kOpLogp};
    // Starts behind the version token. Opcodes have the top bit clear and parameters have it set,
    // so skipping set bits leads to the next opcode. The end token has it clear too and stops the
    // last skip.
    size_t i = 1;
    for (DWORD op : opcodes) {
        ASSERT_LT(i, tokens.size());
        EXPECT_EQ(tokens[i], op);
        ++i;
        while (i < tokens.size() && (tokens[i] & kParameterTokenBit)) ++i;
    }
    EXPECT_EQ(tokens[i], kShaderEndToken);
    EXPECT_EQ(i, tokens.size() - 1);
    // Spot checks on two-digit register numbers and second output registers. The stream begins
    // version, nop, mov, r11, v15, add, oD1, r0, c95, which gives the indices used here.
    EXPECT_EQ(tokens[3], 0x800F000Bu);                                         // r11
    EXPECT_EQ(tokens[4], 0x8000000Fu | (kRegisterInput << 28) | 0x00E40000u);  // v15
    EXPECT_EQ(tokens[6], 0x800F0001u | (kRegisterAttributeOut << 28));         // oD1
    EXPECT_EQ(tokens[8], 0x80E4005Fu | (kRegisterConstant << 28));             // c95
}

TEST(ShaderAssembler, SyntaxErrorsFailWithALineNumber) {
    struct Bad { const char* text; const char* message; };
    // Each text breaks one rule and is paired with a piece of the message it must produce. Among
    // the rules are mask letters in xyzw order, one constant and one input register per
    // instruction, a matrix destination that is not its own source, and relative addressing only
    // from vs.1.1 on.
    const Bad cases[] = {
        {"mov r0, v0\n", "line 1"},
        {"vs.2.0\nmov r0, v0\n", "version"},
        {"vs.1.1\nfoo r0, v0\n", "line 2: unknown instruction"},
        {"vs.1.1\nmov r0 v0\n", "expected ','"},
        {"vs.1.1\nmov r12, v0\n", "out of range"},
        {"vs.1.1\nmov r0, v16\n", "out of range"},
        {"vs.1.1\nmov v0, r0\n", "cannot be written"},
        {"vs.1.1\nmov r0, oPos\n", "cannot be read"},
        {"vs.1.1\nmov r0.yx, v0\n", "write mask"},
        {"vs.1.1\nmov r0, v0.xq\n", "swizzle"},
        {"vs.1.1\nmov r0, v0, v1\n", "unexpected text"},
        {"vs.1.1\nm4x4 r0, r0, c0\n", "cannot be its source"},
        {"vs.1.1\nmad r0, v0, c0, c1\n", "one constant"},
        {"vs.1.1\nadd r0, v0, v1\n", "one input"},
        {"vs.1.1\nadd r0, c[a0.x + 1], c1\n", "one constant"},
        {"vs.1.0\nmov r0, c[a0.x]\n", "vs.1.1"},
        {"vs.1.1\nmov r0, c[a0.y]\n", "a0.x"},
        {"vs.1.1\nmov r0, c[a0.x + ]\n", "index"},
        {"vs.1.1\nadd a0.x, r0, r1\n", "only by mov"},
        {"vs.1.1\ndef c0, 1, 2, 3\n", "four numbers"},
        {"; only a comment\n", "no version"},
        {"", "no version"},
    };
    for (const Bad& bad : cases) {
        // code starts as a non-null dummy that is never dereferenced, so the null check below
        // proves that a failing call resets it.
        LPD3DXBUFFER code = reinterpret_cast<LPD3DXBUFFER>(1), errors = nullptr;
        HRESULT result = D3DXAssembleShader(bad.text, static_cast<UINT>(std::strlen(bad.text)), 0, nullptr, &code,
                                            &errors);
        EXPECT_EQ(result, D3DXERR_INVALIDDATA) << bad.text;
        EXPECT_EQ(code, nullptr);
        // Must stop the test, as the buffer is read next.
        ASSERT_NE(errors, nullptr) << bad.text;
        // The string is built without a length, so the error buffer has to end in a zero.
        std::string message(static_cast<const char*>(errors->GetBufferPointer()));
        EXPECT_NE(message.find(bad.message), std::string::npos) << bad.text << " -> " << message;
        // The caller owns the error buffer and gives up its one reference.
        errors->Release();
    }
}

TEST(ShaderAssembler, BufferApiAndLengthBound) {
    const char text[] = "vs.1.1\nmov oPos, v0\nthis line lies past the given length";
    LPD3DXBUFFER code = nullptr;
    // Twenty characters are the 7 of the version line plus the 13 of the mov line with its line
    // end. Reading any further would meet the third line, which is no instruction, and fail.
    ASSERT_EQ(D3DXAssembleShader(text, 20, 0, nullptr, &code, nullptr), S_OK);
    ASSERT_NE(code, nullptr);
    // Version, mov, oPos, v0 and the end token.
    EXPECT_EQ(code->GetBufferSize(), 5u * sizeof(DWORD));
    const DWORD* tokens = static_cast<const DWORD*>(code->GetBufferPointer());
    EXPECT_EQ(tokens[0], 0xFFFE0101u);
    EXPECT_EQ(tokens[4], kShaderEndToken);
    // A new buffer has one reference, so the counts go 2, 1, 0; after the last Release neither
    // code nor tokens may be used.
    EXPECT_EQ(code->AddRef(), 2u);
    EXPECT_EQ(code->Release(), 1u);
    EXPECT_EQ(code->Release(), 0u);
    // A null place for the result is a wrong call, not bad shader text, and gets its own error
    // code.
    EXPECT_EQ(D3DXAssembleShader(text, sizeof text, 0, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
    // Without an error buffer a failure still just returns its code.
    EXPECT_EQ(D3DXAssembleShader(text, sizeof text, 0, nullptr, &code, nullptr), D3DXERR_INVALIDDATA);
    // code still held the pointer released above, so null here shows that the failing call
    // overwrote it without using it.
    EXPECT_EQ(code, nullptr);
}

}  // namespace
