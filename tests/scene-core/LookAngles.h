#pragma once
// The heading (from +x toward +z, in [0, 360)) and pitch that a look direction should give,
// in degrees, worked out apart from the scene's own angle rule.

#include <gtest/gtest.h>

#include <cmath>

inline void ExpectLooksAlong(float yaw, float pitch, double dx, double dy, double dz, double tolerance)
{
    constexpr double kDegrees = 180.0 / 3.14159265358979323846;
    double heading = std::atan2(dz, dx) * kDegrees;
    if (heading < 0.0) heading += 360.0;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    EXPECT_NEAR(std::remainder(yaw - heading, 360.0), 0.0, tolerance) << "yaw " << yaw;
    EXPECT_NEAR(pitch, std::asin(dy / length) * kDegrees, tolerance);
}
