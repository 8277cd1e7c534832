/*
 * Writes a framed text log through one stream. Open raises the open flag only once the file
 * exists, and Write and Close test that flag, so callers need no check of their own after a failed
 * Open.
 */
#include "frame/config/LogFile.h"

LogFile::LogFile(NoticeBoxFunction noticeBox) : noticeBox(noticeBox) {}

void LogFile::Open(const char* path)
{
    if (!enabled)
        return;
    open = 0;
    stream.open(path, std::ios::out | std::ios::trunc);
    if (!stream.is_open()) {
        if (noticeBox)
            noticeBox("Warning", "Cant create log  file");
        return;
    }
    stream << "Log started" << std::endl << std::endl;
    open = 1;
}

void LogFile::Write(const char* text)
{
    if (!enabled || !open)
        return;
    stream << text << std::endl;
}

void LogFile::Close()
{
    if (!enabled || !open)
        return;
    stream << std::endl << "Log finished" << std::endl;
    stream.close();
    open = 0;
}
