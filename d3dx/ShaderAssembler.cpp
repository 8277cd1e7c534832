/*
 * Assembles vs.1.0 and vs.1.1 vertex shader text into Direct3D shader tokens. Run cuts the text
 * into lines without comments and passes each non-blank one to a parser: the first must be the
 * version, the rest instructions or def lines. The parse methods fill an Operand from the
 * LineReader, and the encoders pack it into a token. Constants from def go to a list of their own,
 * apart from the instruction tokens. The first error ends the run with its line number, and the
 * caller then gets an empty shader. Turning validate off drops the read and write rules, not the
 * syntax or range checks.
 */
#include "d3dx/ShaderAssembler.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace d3dx {
namespace {

// Sizes the operand array in ParseInstruction, so it must be at least the largest source count in
// the table below.
constexpr int kMaxSources = 3;  // mad

// Names must be lower case, because LineReader::Word lower-cases what it reads before the
// comparison. The source count excludes the destination, which every instruction but nop has.
struct InstructionInfo {
    const char* name;
    ShaderOpcode opcode;
    int sources;
    bool matrixMacro;
};

const InstructionInfo kInstructions[] = {
    {"nop", kOpNop, 0, false},   {"mov", kOpMov, 1, false},   {"add", kOpAdd, 2, false},
    {"sub", kOpSub, 2, false},   {"mad", kOpMad, 3, false},   {"mul", kOpMul, 2, false},
    {"rcp", kOpRcp, 1, false},   {"rsq", kOpRsq, 1, false},   {"dp3", kOpDp3, 2, false},
    {"dp4", kOpDp4, 2, false},   {"min", kOpMin, 2, false},   {"max", kOpMax, 2, false},
    {"slt", kOpSlt, 2, false},   {"sge", kOpSge, 2, false},   {"exp", kOpExp, 1, false},
    {"log", kOpLog, 1, false},   {"lit", kOpLit, 1, false},   {"dst", kOpDst, 2, false},
    {"frc", kOpFrc, 1, false},   {"m4x4", kOpM4x4, 2, true},  {"m4x3", kOpM4x3, 2, true},
    {"m3x4", kOpM3x4, 2, true},  {"m3x3", kOpM3x3, 2, true},  {"m3x2", kOpM3x2, 2, true},
    {"expp", kOpExpp, 1, false}, {"logp", kOpLogp, 1, false},
};

// The defaults describe r0. They matter for c[a0.x], which names no offset and so keeps number 0.
struct Operand {
    DWORD type = kRegisterTemp;
    DWORD number = 0;
    bool relative = false;
    bool negate = false;
    DWORD selector = 0;  // write mask (destination) or swizzle (source)
};

// One line of text, comments removed, read left to right.
struct LineReader {
    std::string text;
    size_t position = 0;

    void SkipSpaces() {
        while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position]))) ++position;
    }
    // Skipping spaces first also drops the carriage return of a CRLF line, which would otherwise
    // count as unexpected text.
    bool AtEnd() {
        SkipSpaces();
        return position >= text.size();
    }
    // Consumes the character only on a match, so callers can probe for optional parts such as '.'
    // or '-' and carry on if they are absent.
    bool Accept(char c) {
        SkipSpaces();
        if (position < text.size() && text[position] == c) {
            ++position;
            return true;
        }
        return false;
    }
    // Letters, digits and '_'; lower-cased.
    std::string Word() {
        // Returns an empty word, not an error, when something else comes next; the callers must
        // check. As a dot ends a word, r0.xyz is read as r0, then '.', then xyz.
        SkipSpaces();
        std::string word;
        while (position < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[position])) || text[position] == '_'))
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[position++])));
        return word;
    }
    bool Float(float* value) {
        SkipSpaces();
        // The std::string ends in a null character, so strtof cannot run past the line. It takes
        // sign and exponent itself.
        const char* start = text.c_str() + position;
        char* end = nullptr;
        *value = std::strtof(start, &end);
        // strtof leaves end at start when it finds no number, which tells this apart from a real
        // 0.
        if (end == start) return false;
        position += static_cast<size_t>(end - start);
        return true;
    }
};

// Digits after a register's letters; false when there are none or they are too many.
bool ParseIndex(const std::string& digits, DWORD* number) {
    // Four digits at most keep atoi far from overflow; whether the register exists is for
    // CheckRange to decide.
    if (digits.empty() || digits.size() > 4) return false;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    *number = static_cast<DWORD>(std::atoi(digits.c_str()));
    return true;
}

// Handles one text only: the line count, version and error carry over from line to line and are
// not reset. Tokens are appended to the caller's shader as parsing goes on, so after a failure it
// holds a partial result, which AssembleVertexShader clears.
class Assembler {
public:
    Assembler(bool validate, AssembledShader* shader) : validate_(validate), shader_(shader) {}

    bool Run(const char* text, size_t length, std::string* error);

private:
    // Always returns false, so a parser can report and leave in one statement. Only the first
    // message is kept, as it is the closest to the cause.
    bool Fail(const std::string& message) {
        if (error_.empty()) error_ = "line " + std::to_string(line_) + ": " + message;
        return false;
    }
    bool ParseVersion(LineReader& reader);
    bool ParseInstruction(LineReader& reader);
    bool ParseDef(LineReader& reader);
    bool ParseRegister(LineReader& reader, Operand* operand);
    bool ParseRelative(LineReader& reader, Operand* operand);
    bool ParseDestination(LineReader& reader, Operand* operand);
    bool ParseSource(LineReader& reader, Operand* operand);
    bool CheckRange(const Operand& operand, const std::string& name);

    bool validate_;
    AssembledShader* shader_;
    int line_ = 0;
    // -1 until the version line has been read. Run uses that to choose the parser, and the a0
    // checks compare against it.
    int minorVersion_ = -1;
    std::string error_;
};

bool Assembler::ParseVersion(LineReader& reader) {
    std::string word = reader.Word();
    // "vs.1.1" reads as the words vs, 1, 1 between dots; "vs_1_1" as one word.
    if (word == "vs" && reader.Accept('.')) {
        std::string major = reader.Word();
        // Brings the dotted form to the underscore form, so one comparison below serves both. Any
        // other major version leaves the word as vs, which matches neither.
        if (major == "1" && reader.Accept('.')) word = "vs_1_" + reader.Word();
    }
    if (word == "vs_1_0") minorVersion_ = 0;
    else if (word == "vs_1_1") minorVersion_ = 1;
    else return Fail("expected the version vs.1.0 or vs.1.1");
    if (!reader.AtEnd()) return Fail("unexpected text after the version");
    // The major version 1 goes in the second byte and the minor version in the lowest.
    shader_->tokens.push_back(kVertexShaderVersionBase | (1u << 8) | static_cast<DWORD>(minorVersion_));
    return true;
}

bool Assembler::CheckRange(const Operand& operand, const std::string& name) {
    int limit = 1;
    switch (operand.type) {
    case kRegisterTemp: limit = kMaxTempRegisters; break;
    case kRegisterInput: limit = kMaxInputRegisters; break;
    case kRegisterConstant: limit = kMaxConstantRegisters; break;
    case kRegisterAttributeOut: limit = kMaxColourOutputs; break;
    case kRegisterTexCoordOut: limit = kMaxTexCoordOutputs; break;
    // Output position, fog, point size and a0 get fixed numbers from the table in ParseRegister,
    // so there is nothing to check.
    default: return true;
    }
    // The limits are counts, so a number equal to the limit is already too high.
    if (static_cast<int>(operand.number) >= limit) return Fail("register '" + name + "' out of range");
    return true;
}

// c[a0.x + n], c[n + a0.x], c[a0.x] or c[n].
bool Assembler::ParseRelative(LineReader& reader, Operand* operand) {
    // Each kind of term may appear once, in either order. c[a0.x + 5] gives number 5 with relative
    // set, c[5] the same number without it, and c[] fails because an empty word is no index.
    bool haveAddress = false, haveOffset = false;
    do {
        std::string term = reader.Word();
        if (term == "a0") {
            if (haveAddress || !reader.Accept('.') || reader.Word() != "x") return Fail("expected a0.x in c[...]");
            haveAddress = true;
        } else {
            DWORD offset = 0;
            if (haveOffset || !ParseIndex(term, &offset)) return Fail("bad constant index in c[...]");
            operand->number = offset;
            haveOffset = true;
        }
    } while (reader.Accept('+'));
    if (!reader.Accept(']')) return Fail("expected ']'");
    operand->relative = haveAddress;
    if (haveAddress && minorVersion_ < 1) return Fail("relative addressing needs vs.1.1");
    // Only the fixed offset can be checked here, since the value of a0 is known only when the
    // shader runs.
    return CheckRange(*operand, "c" + std::to_string(operand->number));
}

// Tries the bracketed constant form first, then the names that stand for one register, then a
// prefix followed by digits. A bare c without a bracket falls through all three and ends as an
// unknown register.
bool Assembler::ParseRegister(LineReader& reader, Operand* operand) {
    std::string name = reader.Word();
    if (name.empty()) return Fail("expected a register");
    if (name == "c" && reader.Accept('[')) {
        operand->type = kRegisterConstant;
        return ParseRelative(reader, operand);
    }
    struct Named { const char* name; DWORD type; DWORD number; };
    static const Named kNamed[] = {{"opos", kRegisterRasterOut, 0}, {"ofog", kRegisterRasterOut, 1},
                                   {"opts", kRegisterRasterOut, 2}, {"a0", kRegisterAddress, 0}};
    for (const Named& named : kNamed)
        if (name == named.name) {
            operand->type = named.type;
            operand->number = named.number;
            if (named.type == kRegisterAddress && minorVersion_ < 1) return Fail("a0 needs vs.1.1");
            return true;
        }
    struct Prefix { const char* prefix; DWORD type; };
    static const Prefix kPrefixes[] = {{"od", kRegisterAttributeOut}, {"ot", kRegisterTexCoordOut},
                                       {"r", kRegisterTemp}, {"v", kRegisterInput}, {"c", kRegisterConstant}};
    for (const Prefix& prefix : kPrefixes) {
        size_t n = std::strlen(prefix.prefix);
        // The rest of the name must be digits only, so a word that merely starts with a prefix
        // letter is not taken for a register.
        if (name.compare(0, n, prefix.prefix) != 0 || !ParseIndex(name.substr(n), &operand->number)) continue;
        operand->type = prefix.type;
        return CheckRange(*operand, name);
    }
    return Fail("unknown register '" + name + "'");
}

int ComponentIndex(char c) {
    const char* found = std::strchr("xyzw", c);
    return (c && found) ? static_cast<int>(found - "xyzw") : -1;
}

bool Assembler::ParseDestination(LineReader& reader, Operand* operand) {
    if (!ParseRegister(reader, operand)) return false;
    // Without a mask all four components are written, one bit each with x lowest.
    operand->selector = 0xF;
    if (reader.Accept('.')) {
        std::string mask = reader.Word();
        operand->selector = 0;
        int last = -1;
        for (char c : mask) {
            int index = ComponentIndex(c);
            // Components must come in rising order without repeats: .xz gives 1 | 4 = 5, while .zx
            // and .xx fail. An unknown letter has index -1, which is never above last, so it fails
            // here too and cannot reach the shift.
            if (index <= last) return Fail("bad write mask '." + mask + "'");
            operand->selector |= 1u << index;
            last = index;
        }
        if (mask.empty()) return Fail("empty write mask");
    }
    if (validate_ && (operand->type == kRegisterInput || operand->type == kRegisterConstant))
        return Fail("input and constant registers cannot be written");
    // Selector 1 is x alone. A plain a0 has the full mask 0xF and is therefore refused.
    if (validate_ && operand->type == kRegisterAddress && operand->selector != 1)
        return Fail("a0 is written as a0.x");
    return true;
}

bool Assembler::ParseSource(LineReader& reader, Operand* operand) {
    operand->negate = reader.Accept('-');
    if (!ParseRegister(reader, operand)) return false;
    operand->selector = kIdentitySwizzle;
    if (reader.Accept('.')) {
        std::string swizzle = reader.Word();
        // Refusing an empty swizzle here also keeps size() - 1 valid in the loop below.
        if (swizzle.empty() || swizzle.size() > 4) return Fail("bad swizzle '." + swizzle + "'");
        operand->selector = 0;
        for (size_t i = 0; i < 4; ++i) {  // a short swizzle repeats its last component
            int index = ComponentIndex(swizzle[i < swizzle.size() ? i : swizzle.size() - 1]);
            if (index < 0) return Fail("bad swizzle '." + swizzle + "'");
            // Two bits per component, the first lowest: .xy is read as x, y, y, y and gives 4 + 16
            // + 64 = 0x54.
            operand->selector |= static_cast<DWORD>(index) << (2 * i);
        }
    }
    bool readable = operand->type == kRegisterTemp || operand->type == kRegisterInput ||
                    operand->type == kRegisterConstant;
    if (validate_ && !readable) return Fail("output and address registers cannot be read");
    return true;
}

// Constant and input registers have one read port each: an instruction may read only one
// of each (any number of times). True when b is a second such register beside a.
bool NeedsSecondReadPort(const Operand& a, const Operand& b) {
    // Temporaries have no such limit. c3 and c[a0.x + 3] share a number but count as two
    // registers, because the relative one may address another constant.
    bool singlePort = a.type == kRegisterConstant || a.type == kRegisterInput;
    return singlePort && a.type == b.type && (a.number != b.number || a.relative != b.relative);
}

// The fields are combined without masking, so number, type and selector must already be in range;
// the parse methods see to that.
DWORD EncodeDestination(const Operand& d) {
    return kParameterTokenBit | (d.type << kRegisterTypeShift) | (d.selector << kWriteMaskShift) | d.number;
}

DWORD EncodeSource(const Operand& s) {
    return kParameterTokenBit | (s.type << kRegisterTypeShift) | (s.negate ? kSourceNegate : 0) |
           (s.selector << kSwizzleShift) | (s.relative ? kRelativeAddressBit : 0) | s.number;
}

bool Assembler::ParseDef(LineReader& reader) {
    Operand target;
    if (!ParseRegister(reader, &target)) return false;
    if (target.type != kRegisterConstant || target.relative) return Fail("def needs a constant register");
    // Each def adds five DWORDs to the constants: this token with the register number, then four
    // values.
    shader_->constants.push_back(kDeclarationConstantToken | target.number);
    for (int i = 0; i < 4; ++i) {
        float value = 0;
        if (!reader.Accept(',') || !reader.Float(&value)) return Fail("def needs four numbers");
        DWORD bits;
        // Copies the float's bit pattern, not its rounded value: 1.0 is stored as 0x3f800000.
        std::memcpy(&bits, &value, sizeof bits);
        shader_->constants.push_back(bits);
    }
    // Either the line has ended and this is true, or Fail records the error and makes it false.
    return reader.AtEnd() || Fail("unexpected text after def");
}

bool Assembler::ParseInstruction(LineReader& reader) {
    std::string name = reader.Word();
    if (name == "def") return ParseDef(reader);
    const InstructionInfo* info = nullptr;
    for (const InstructionInfo& candidate : kInstructions)
        if (name == candidate.name) info = &candidate;
    if (!info) return Fail("unknown instruction '" + name + "'");
    // The opcode goes out before its operands are parsed, so the tokens come in stream order:
    // opcode, destination, sources.
    shader_->tokens.push_back(info->opcode);
    if (info->opcode == kOpNop) return reader.AtEnd() || Fail("nop takes no operands");

    Operand destination;
    if (!ParseDestination(reader, &destination)) return false;
    if (validate_ && destination.type == kRegisterAddress && info->opcode != kOpMov)
        return Fail("a0 is written only by mov");
    shader_->tokens.push_back(EncodeDestination(destination));
    Operand sources[kMaxSources];
    for (int i = 0; i < info->sources; ++i) {
        Operand& source = sources[i];
        if (!reader.Accept(',')) return Fail("expected ','");
        if (!ParseSource(reader, &source)) return false;
        // Compares the new source with each earlier one; those have already passed against each
        // other. In mad r0, c1, v0, c2 the third source fails against the first.
        for (int j = 0; validate_ && j < i; ++j)
            if (NeedsSecondReadPort(sources[j], source))
                return Fail("one instruction reads only one constant and one input register");
        // A matrix macro reads its source vector while writing rows: they must differ.
        if (validate_ && info->matrixMacro && i == 0 && source.type == destination.type &&
            source.number == destination.number)
            return Fail("the destination of " + name + " cannot be its source");
        shader_->tokens.push_back(EncodeSource(source));
    }
    return reader.AtEnd() || Fail("unexpected text after the operands");
}

std::string WithoutComment(const std::string& line) {
    size_t cut = line.find(';');
    size_t slashes = line.find("//");
    // find returns npos, the largest value, when there is no match, so this comparison picks the
    // earlier marker even if one or both are absent.
    if (slashes < cut) cut = slashes;
    return cut == std::string::npos ? line : line.substr(0, cut);
}

bool Assembler::Run(const char* text, size_t length, std::string* error) {
    // The text ends at the given length or at the first null character, whichever comes first.
    size_t end = 0;
    while (end < length && text[end] != '\0') ++end;
    size_t start = 0;
    bool ok = true;
    while (ok && start < end) {
        size_t stop = start;
        while (stop < end && text[stop] != '\n') ++stop;
        // Blank and comment lines count too, so the number in an error matches the source text.
        ++line_;
        LineReader reader;
        reader.text = WithoutComment(std::string(text + start, stop - start));
        // Steps over the newline. For a last line without one, start ends up past end and the loop
        // stops.
        start = stop + 1;
        if (reader.AtEnd()) continue;
        ok = minorVersion_ < 0 ? ParseVersion(reader) : ParseInstruction(reader);
    }
    // Reached when the text is empty or holds nothing but comments.
    if (ok && minorVersion_ < 0) ok = Fail("no version line");
    if (!ok) {
        // The caller may pass null if it does not want the message.
        if (error) *error = error_;
        return false;
    }
    // The end token is added only after every line has parsed, so it closes a complete stream.
    shader_->tokens.push_back(kShaderEndToken);
    return true;
}

}  // namespace

bool AssembleVertexShader(const char* text, size_t length, bool validate, AssembledShader* shader,
                          std::string* error) {
    *shader = AssembledShader();
    // The assembler writes straight into *shader, which is why that is emptied both before the run
    // and after a failure.
    Assembler assembler(validate, shader);
    if (!text) {
        if (error) *error = "no text";
        return false;
    }
    if (assembler.Run(text, length, error)) return true;
    *shader = AssembledShader();
    return false;
}

}  // namespace d3dx
