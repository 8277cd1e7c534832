#pragma once
// Reading a file from disk whole, for the loaders that take either a block or a path.
#include <cstddef>
#include <cstdint>
#include <vector>

// No limit beyond what memory allows.
constexpr size_t kWholeFileAnySize = SIZE_MAX;

// Reads the file into bytes. False (bytes empty) when path is null, the file does not open
// or a read fails, or it holds more than maxBytes.
bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes, size_t maxBytes = kWholeFileAnySize);
