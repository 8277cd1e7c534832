#pragma once
// Damaged binary files for the readers of the scene's file forms, each of which must refuse
// them whole.
#include <cstdint>
#include <string>
#include <vector>

struct DamagedFile {
    std::string what;
    std::vector<uint8_t> bytes;
};

// The good file cut short at every length, from empty to one byte short.
inline std::vector<DamagedFile> EveryCutOf(const std::vector<uint8_t>& good) {
    std::vector<DamagedFile> cuts;
    for (size_t length = 0; length < good.size(); ++length)
        cuts.push_back({"cut at " + std::to_string(length), std::vector<uint8_t>(good.begin(), good.begin() + length)});
    return cuts;
}
