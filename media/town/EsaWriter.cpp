/*
 * Serialises bone animations into a byte vector: a header with the length and key step, then for
 * each bone its position track followed by its rotation track. Numbers pass through U16 and U32,
 * which put the low byte first whatever the host's own order. The bone count is not written.
 */
#include "EsaWriter.h"

#include <cstring>
#include <stdexcept>

namespace {

void U16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void U32(std::vector<uint8_t>& out, uint32_t v)
{
    U16(out, static_cast<uint16_t>(v));
    U16(out, static_cast<uint16_t>(v >> 16));
}

void Float(std::vector<uint8_t>& out, float f)
{
    uint32_t bits;
    // Copying the bytes keeps the float's exact bit pattern, where a cast would convert the value.
    std::memcpy(&bits, &f, 4);
    U32(out, bits);
}

} // namespace

std::vector<uint8_t> WriteEsa(uint32_t length, uint32_t keyStep, const std::vector<BoneAnimation>& bones)
{
    // Zero is tested first because the remainder would otherwise divide by it.
    if (keyStep == 0 || length % keyStep != 0) throw std::invalid_argument("animation length off the key grid");
    // Both ends carry a key: length 100 with step 25 gives 5 keys, at 0, 25, 50, 75 and 100.
    const size_t keyCount = length / keyStep + 1;
    std::vector<uint8_t> out = {'e', 's', 'a', 0};
    U16(out, 0x0300);
    U32(out, length);
    U32(out, keyStep);
    for (const BoneAnimation& bone : bones) {
        if (bone.keys.size() != keyCount) throw std::invalid_argument("bone track without a key per step");
        U32(out, static_cast<uint32_t>(keyCount));
        for (size_t i = 0; i < keyCount; ++i) {
            U32(out, static_cast<uint32_t>(i * keyStep));
            for (float p : bone.keys[i].position) Float(out, p);
        }
        U32(out, static_cast<uint32_t>(keyCount));
        for (size_t i = 0; i < keyCount; ++i) {
            U32(out, static_cast<uint32_t>(i * keyStep));
            for (float q : bone.keys[i].rotation) Float(out, q);
        }
    }
    return out;
}
