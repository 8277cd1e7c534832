#pragma once
// Names read from data files are joined to a fixed folder ("Meshes\", "Texture/") and opened
// from disk, so only a plain file name may pass: no folder part, no "..", no drive, no
// leading slash.

// True for a non-empty name without '/', '\\' and ':' that is not made of dots alone
// ("." and ".." name folders; Windows also drops trailing dots, so "..." is one too).
bool IsPlainFileName(const char* name);
