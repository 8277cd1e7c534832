#pragma once
// The effect media of the scene archive: sky box faces, caustic frames, the spray puff
// and the car-light ribbons. Each writer puts its files under dir with the member names
// as relative paths (the folders must exist) and returns false when a file cannot be
// written.

#include <string>

bool WriteSkyBox(const std::string& dir);      // Texture/SkyBox/pathfinder_*.jpg
bool WriteCaustics(const std::string& dir);    // Texture/Water/CAUST*_ddn.jpg, Texture/Water2/CAUST*.jpg
bool WriteSprayPuff(const std::string& dir);   // Texture/smoke.tga
bool WriteCarLights(const std::string& dir);   // Texture/CarLight_*.tga

// All of the above, making the folders first.
bool WriteEffectsMedia(const std::string& dir);
