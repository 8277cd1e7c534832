#pragma once
// Reading a file from disk whole, for the loaders that take either a block or a path, and
// writing one whole, for the tools that make files.
#include <cstddef>
#include <cstdint>
#include <vector>

// No limit beyond what memory allows.
constexpr size_t kWholeFileAnySize = SIZE_MAX;

// Reads the file into bytes. False (bytes empty) when path is null, the file does not open
// or a read fails, or it holds more than maxBytes.
bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes, size_t maxBytes = kWholeFileAnySize);

// Creates or replaces the file with size bytes of data. False when it does not open, or a
// write or the close fails (the file may then be cut short).
bool WriteWholeFile(const char* path, const void* data, size_t size);
