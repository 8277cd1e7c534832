/*
 * Checks the pacing of device reset attempts with made-up clock values, so no test has to sleep.
 * Each test asks for the next step at a given time and reports the outcome of an attempt before
 * asking again; a failure leads to spaced retries, a success starts over.
 */
#include "frame/device/ResetThrottle.h"

#include <gtest/gtest.h>

namespace {

TEST(ResetThrottle, FirstAttemptAtOnceThenPacedQuietRetries)
{
    ResetThrottle throttle{};
    EXPECT_EQ(ResetThrottleNext(throttle, 1000), kResetFirstAttempt);
    ResetThrottleDone(throttle, false);
    EXPECT_EQ(ResetThrottleNext(throttle, 1002), kResetWait);
    // The interval counts from the attempt at 1000: one millisecond short still waits, the exact
    // interval retries.
    EXPECT_EQ(ResetThrottleNext(throttle, 1000 + kResetRetryIntervalMs - 1), kResetWait);
    EXPECT_EQ(ResetThrottleNext(throttle, 1000 + kResetRetryIntervalMs), kResetRetry);
    ResetThrottleDone(throttle, false);
    EXPECT_EQ(ResetThrottleNext(throttle, 1000 + kResetRetryIntervalMs + 10), kResetWait);
    EXPECT_EQ(ResetThrottleNext(throttle, 1000 + 2 * kResetRetryIntervalMs), kResetRetry);
    ResetThrottleDone(throttle, true);
    // The next loss starts over with an immediate, logged attempt.
    EXPECT_EQ(ResetThrottleNext(throttle, 1000 + 2 * kResetRetryIntervalMs + 1), kResetFirstAttempt);
}

TEST(ResetThrottle, WrappedClockStillCountsElapsedTime)
{
    ResetThrottle throttle{};
    EXPECT_EQ(ResetThrottleNext(throttle, 0xFFFFFF00u), kResetFirstAttempt);
    ResetThrottleDone(throttle, false);
    // The clock has wrapped: 0x10 - 0xFFFFFF00 is 0x110 in unsigned arithmetic, so 272 ms have
    // passed.
    EXPECT_EQ(ResetThrottleNext(throttle, 0x10u), kResetWait);
    EXPECT_EQ(ResetThrottleNext(throttle, 0xFFFFFF00u + kResetRetryIntervalMs), kResetRetry);
}

}  // namespace
