#pragma once
// Texture names that reach the disk loaders come from data files; the folder they are
// joined to is the caller's, so the name itself may not leave it.

// True for a non-empty name without '/', '\\' and ':' that is not made of dots alone
// ("." and ".." name folders, and Windows drops trailing dots, so "..." is one too).
bool IsPlainTextureName(const char* name);
