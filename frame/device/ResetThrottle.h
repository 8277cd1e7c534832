#pragma once
// Paces the Reset attempts of a device that is lost and ready to be reset: the
// first attempt of a loss goes at once and is logged; while Reset keeps failing
// the next attempt waits a fixed interval and is not logged again.

#include <cstdint>

constexpr uint32_t kResetRetryIntervalMs = 500;

struct ResetThrottle {
    bool failing;            // the last attempt failed
    uint32_t lastAttemptMs;  // time of the last attempt
};

enum ResetAttempt {
    kResetWait = 0,          // not yet: skip this pass
    kResetFirstAttempt = 1,  // first attempt of this loss: log it
    kResetRetry = 2,         // a quiet retry after a failure
};

// Whether to try a Reset now; records the attempt's time.
ResetAttempt ResetThrottleNext(ResetThrottle& throttle, uint32_t nowMs);

// Records the outcome of the attempt just made.
void ResetThrottleDone(ResetThrottle& throttle, bool succeeded);
