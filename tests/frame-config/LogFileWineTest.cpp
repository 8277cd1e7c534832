// On Windows the log's text mode gives every line a CR LF.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "frame/config/LogFile.h"

namespace {

TEST(LogFileOnWindows, LinesEndWithCrLf)
{
    const char* path = "frame_config_wine_log.txt";
    {
        LogFile log(nullptr);
        log.Open(path);
        log.Write("All Data Was Loaded.");
        log.Close();
    }
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    file.close();
    std::remove(path);
    EXPECT_EQ(bytes, "Log started\r\n\r\nAll Data Was Loaded.\r\n\r\nLog finished\r\n");
}

} // namespace
