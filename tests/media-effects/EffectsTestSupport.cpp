/*
 * Names the image members the effect tests go through, finds and decodes their staged files, and
 * measures how far two pictures differ. The member names double as paths below the staged folder.
 */
#include "EffectsTestSupport.h"

#include <cstdio>
#include <cstdlib>

std::vector<std::string> EffectImageMembers()
{
    std::vector<std::string> members;
    for (const char* face : {"bk", "ft", "rt", "lf", "up", "dn"})
        members.push_back(std::string("Texture/SkyBox/pathfinder_") + face + ".jpg");
    // The list comes to 75 names: 6 sky faces, 2 x 32 caustic frames, the smoke and 4 car lights.
    for (int frame = 0; frame < 32; ++frame) {
        char bump[64], colour[64];
        snprintf(bump, sizeof bump, "Texture/Water/CAUST%02d_ddn.jpg", frame);
        snprintf(colour, sizeof colour, "Texture/Water2/CAUST%02d.jpg", frame);
        members.push_back(bump);
        members.push_back(colour);
    }
    members.push_back("Texture/smoke.tga");
    for (const char* colour : {"White", "Red", "Amber", "Mixed"})
        members.push_back(std::string("Texture/CarLight_") + colour + ".tga");
    return members;
}

std::string StagedPath(const std::string& member)
{
    return std::string(EFFECTS_STAGED_DIR) + "/" + member;
}

bool LoadStagedImage(const std::string& member, d3dx::Image* image)
{
    std::vector<uint8_t> bytes;
    return ReadWholeFile(StagedPath(member).c_str(), &bytes) && d3dx::DecodeImage(bytes.data(), bytes.size(), image);
}

double MeanColourDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    // Empty or unequal runs give a huge difference, which fails an upper limit and avoids dividing
    // by zero.
    if (a.empty() || a.size() != b.size()) return 1e9;
    double sum = 0.0;
    // Alpha is left out. One pixel that differs by 30 in red alone gives 30 / 3 = 10.
    for (size_t i = 0; i < a.size(); ++i)
        for (int c = 0; c < 3; ++c) sum += std::abs(Channel(a[i], c) - Channel(b[i], c));
    return sum / (3.0 * a.size());
}
