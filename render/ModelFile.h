#pragma once
// Reading a whole mesh or animation file from disk, for the loaders given no block.
#include <cstddef>

// The whole file in a new block (release it with free()), or NULL with the line
// "Couldn't open the model file." on the error stream (also for a NULL path).
void* ReadModelFile(const char* path, size_t* size);
