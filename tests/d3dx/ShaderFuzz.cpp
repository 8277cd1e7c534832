// libFuzzer target: any bytes as vertex shader text. Either tokens framed by the version
// and the end token with a parameter token after every opcode, or a "line N" message.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "d3dx/ShaderAssembler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    d3dx::AssembledShader shader;
    std::string error;
    if (!d3dx::AssembleVertexShader(reinterpret_cast<const char*>(data), size, true, &shader, &error)) {
        if (!shader.tokens.empty() || error.compare(0, 5, "line ") != 0) std::abort();
        return 0;
    }
    if (shader.tokens.size() < 2 || (shader.tokens.front() & 0xFFFFFF00u) != 0xFFFE0100u ||
        shader.tokens.back() != d3dx::kShaderEndToken)
        std::abort();
    for (size_t i = 1; i + 1 < shader.tokens.size(); ++i)
        if (!(shader.tokens[i] & d3dx::kParameterTokenBit) && shader.tokens[i] != d3dx::kOpNop &&
            !(shader.tokens[i + 1] & d3dx::kParameterTokenBit))
            std::abort();
    if (shader.constants.size() % 5 != 0) std::abort();
    return 0;
}
