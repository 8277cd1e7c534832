/*
 * Subtracts tick readings across the wrap: 5 after 0xFFFFFFFB gives 10.
 */
#include "frame/FrameTiming.h"

float ElapsedMilliseconds(uint32_t now, uint32_t last)
{
    const int32_t difference = static_cast<int32_t>(now - last);
    return difference > 0 ? static_cast<float>(difference) : 0.0f;
}
