// The generator makes the same bytes on every run, and the archive holds what it makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "TownArchive.h"

namespace {

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Generate(const std::string& name)
{
    const std::string dir = std::string(TOWN_SCRATCH_DIR) + "/" + name;
    // The directory is removed first, so files left by an earlier run cannot pass for new output.
    // The plan picture is written beside it, not inside.
    const std::string command = "rm -rf '" + dir + "' && '" TOWN_TOOL "' '" + dir + "' '" + dir + "-plan.jpg' '" TOWN_MEMBERS "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return dir;
}

} // namespace

TEST(TownReproducible, TwoRunsMakeTheArchivesMembersByteForByte)
{
    const std::string first = Generate("run-a"), second = Generate("run-b");
    std::ifstream list(TOWN_MEMBERS);
    int members = 0;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<uint8_t> a = ReadFile(first + "/" + line);
        // ReadFile() gives an empty result for a missing file, and two missing files would compare
        // as equal, so this is checked before the comparisons.
        ASSERT_FALSE(a.empty()) << line;
        EXPECT_EQ(a, ReadFile(second + "/" + line)) << line;
        EXPECT_EQ(a, TownArchive::Get().Extract(line)) << line << " in the archive is not what the sources make";
        ++members;
    }
    EXPECT_GT(members, 40);
    // The plan picture lies outside the member directories and is compared between the two runs
    // only.
    EXPECT_EQ(ReadFile(first + "-plan.jpg"), ReadFile(second + "-plan.jpg"));
}
