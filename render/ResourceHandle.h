#pragma once
// The integer handle of pool buffers and of the sound wrapper's list entries.
// A plain value: it owns nothing, and copying it shares the slot it names.

#include <cstdint>

struct ResourceHandle {
    int32_t id;

    ResourceHandle() : id(-1) {}
    explicit ResourceHandle(int32_t slot) : id(slot) {}

    bool IsNone() const { return id == -1; }
};

static_assert(sizeof(ResourceHandle) == 4, "ResourceHandle is one 32-bit id");
