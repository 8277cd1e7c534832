// The log file's lines, the switch that turns it off, and a file that cannot be created.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "frame/config/LogFile.h"
#include "NoticeRecorder.h"

namespace {

// Binary mode shows the line ends as stored. A file that cannot be opened gives an empty string,
// not an error.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Opening for reading creates nothing, so the check does not disturb its own result.
bool FileExists(const std::string& path)
{
    return std::ifstream(path).is_open();
}

class LogFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so tests running at the same time do not share a
        // file. A leftover from an aborted run is removed first.
        path = testing::TempDir() + "frame_config_log_" +
               testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
        std::remove(path.c_str());
    }
    void TearDown() override { std::remove(path.c_str()); }

    // Built anew for each test, which clears the shared notice list.
    NoticeRecorder recorder;
    std::string path;
};

TEST_F(LogFileTest, WritesItsLinesBetweenStartedAndFinished)
{
    LogFile log(NoticeRecorder::Show);
    log.Open(path.c_str());
    EXPECT_TRUE(log.IsOpen());
    log.Write("All Data Was Loaded.");
    log.Write("");
    log.Close();
    EXPECT_FALSE(log.IsOpen());
    log.Write("after close");
    // Opening writes a blank line after its text and closing writes one before its own. The empty
    // Write adds the other line end between them.
    EXPECT_EQ(ReadFile(path), "Log started\n\nAll Data Was Loaded.\n\n\nLog finished\n");
    EXPECT_TRUE(NoticeRecorder::Notices().empty());
}

TEST_F(LogFileTest, EveryLineIsOnDiskBeforeClose)
{
    LogFile log(NoticeRecorder::Show);
    log.Open(path.c_str());
    log.Write("one");
    // The log is still open here, so each Write has to flush; buffered text would be missing.
    EXPECT_EQ(ReadFile(path), "Log started\n\none\n");
}

TEST_F(LogFileTest, EndsWithoutClosingLinesWhenDestroyedOpen)
{
    {
        LogFile log(NoticeRecorder::Show);
        log.Open(path.c_str());
        log.Write("one");
    }
    // The destructor closes the file without the closing line, so a log lacking "Log finished"
    // shows that Close was not reached.
    EXPECT_EQ(ReadFile(path), "Log started\n\none\n");
}

TEST_F(LogFileTest, ExistingFileIsTruncated)
{
    std::ofstream(path) << "old contents\n";
    LogFile log(NoticeRecorder::Show);
    log.Open(path.c_str());
    log.Close();
    EXPECT_EQ(ReadFile(path), "Log started\n\n\nLog finished\n");
}

TEST_F(LogFileTest, DisabledLogCreatesNothing)
{
    LogFile log(NoticeRecorder::Show);
    // Has to be cleared before Open, which is the call that creates the file.
    log.enabled = 0;
    log.Open(path.c_str());
    log.Write("dropped");
    log.Close();
    EXPECT_FALSE(log.IsOpen());
    EXPECT_FALSE(FileExists(path));
    EXPECT_TRUE(NoticeRecorder::Notices().empty());
}

TEST_F(LogFileTest, FileThatCannotBeCreatedShowsTheBoxOnce)
{
    // The folder does not exist, so Open fails. Write and Close must then do nothing and add no
    // second notice.
    const std::string badPath = testing::TempDir() + "no_such_folder_for_logs/Saver_Log.txt";
    LogFile log(NoticeRecorder::Show);
    log.Open(badPath.c_str());
    log.Write("dropped");
    log.Close();
    EXPECT_FALSE(log.IsOpen());
    ASSERT_EQ(NoticeRecorder::Notices().size(), 1u);
    EXPECT_EQ(NoticeRecorder::Notices()[0].first, "Warning");
    EXPECT_EQ(NoticeRecorder::Notices()[0].second, "Cant create log  file");
}

} // namespace
