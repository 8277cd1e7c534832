/*
 * Fills one table with the address of a single refusing function and points each FailingDevice at
 * it, so calls through the device's method table end there.
 */
#include "FailingDevice.h"

namespace {

HRESULT STDMETHODCALLTYPE RefuseCall() { return D3DERR_OUTOFVIDEOMEMORY; }

struct MethodTable {
    void* entries[128];
    MethodTable() {
        for (void*& entry : entries) entry = reinterpret_cast<void*>(&RefuseCall);
    }
};

const MethodTable kRefusingMethods;

} // namespace

FailingDevice::FailingDevice() : methods(kRefusingMethods.entries) {
    static_assert(sizeof(kRefusingMethods.entries) / sizeof(void*) == kMethodCount, "one table size");
}
