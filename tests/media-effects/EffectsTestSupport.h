#pragma once
// Reading back the effect members staged for the archive.

#include <cstdint>
#include <string>
#include <vector>

#include "base/WholeFile.h"
#include "d3dx/Image.h"

// The image members the generator writes, as archive names.
std::vector<std::string> EffectImageMembers();

// The staged file of a member (archive name).
std::string StagedPath(const std::string& member);

// Decodes a staged member with our image readers; false when it is missing or unreadable.
bool LoadStagedImage(const std::string& member, d3dx::Image* image);

// Channel 0 red, 1 green, 2 blue, 3 alpha of an ARGB pixel, 0..255.
inline int Channel(uint32_t argb, int channel)
{
    static const int kShift[4] = {16, 8, 0, 24};
    return static_cast<int>((argb >> kShift[channel]) & 0xFF);
}

// Mean absolute difference of the colour channels of two pixel runs of equal length.
double MeanColourDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);
