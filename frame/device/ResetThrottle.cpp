#include "frame/device/ResetThrottle.h"

ResetAttempt ResetThrottleNext(ResetThrottle& throttle, uint32_t nowMs)
{
    if (!throttle.failing) {
        throttle.lastAttemptMs = nowMs;
        return kResetFirstAttempt;
    }
    // Unsigned difference: a wrapped millisecond counter still gives the elapsed time.
    if (nowMs - throttle.lastAttemptMs < kResetRetryIntervalMs) return kResetWait;
    throttle.lastAttemptMs = nowMs;
    return kResetRetry;
}

void ResetThrottleDone(ResetThrottle& throttle, bool succeeded)
{
    throttle.failing = !succeeded;
}
