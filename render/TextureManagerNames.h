#pragma once
// Names and references shared by the texture table's loaders.
#include <cstring>

#include "render/RenderRecords.h"

inline bool FitsTextureName(const char* text) { return std::strlen(text) < static_cast<size_t>(kTextureNameLength); }

// Copies a name already known to fit, terminator included.
inline void CopyTextureName(char (&field)[kTextureNameLength], const char* text) {
    std::memcpy(field, text, std::strlen(text) + 1);
}

// A reference carrying the name and folder asked for, index -1.
inline TextureRef MakeTextureRef(const char* name, const char* folder) {
    TextureRef ref;
    CopyTextureName(ref.name, name);
    CopyTextureName(ref.folder, folder);
    return ref;
}
