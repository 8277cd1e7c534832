/*
 * Creates the effect folders, then runs the four writers in turn, stopping at the first failure.
 */
#include "EffectsMedia.h"

#include <filesystem>
#include <system_error>

bool WriteEffectsMedia(const std::string& dir)
{
    std::error_code error;
    for (const char* folder : {"Texture/SkyBox", "Texture/Water", "Texture/Water2"}) {
        std::filesystem::create_directories(std::filesystem::path(dir) / folder, error);
        // An existing folder makes create_directories return false without an error, so the error
        // code decides.
        if (error) return false;
    }
    return WriteSkyBox(dir) && WriteCaustics(dir) && WriteSprayPuff(dir) && WriteCarLights(dir);
}
