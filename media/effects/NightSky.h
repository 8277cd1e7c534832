#pragma once
// The night sky as a function of direction (y up, y = 0 the horizon): a dark blue dome,
// the town's warm glow along the horizon, a faint band of the galaxy, thin clouds lit
// from below, the moon, a fixed list of stars and far lights under the horizon. Seen
// from any face of the box the same direction gives the same colour, which keeps the
// faces seamless.

#include <vector>

#include "media/Vec3.h"
#include "media/clock/Raster.h"

struct Star {
    Vec3 direction;
    Colour colour;  // already scaled by the star's brightness
    float radius;   // angular spread, radians
};

// The background (everything but the stars); texelAngle is the angular size of one
// texel there, for the moon's anti-aliased rim.
Colour NightSkyColour(const Vec3& direction, float texelAngle);

// How much of a star's light comes through at this direction (clouds, haze, moonlight).
float StarVisibility(const Vec3& direction);

std::vector<Star> NightSkyStars();
