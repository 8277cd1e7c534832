// The log of the start-up, device and loading steps: one message a line, each flushed at once,
// between "Log started" and "Log finished". Nothing is opened or written while logging is off.
#pragma once

#include <cstdint>
#include <fstream>

#include "frame/config/NoticeBox.h"

class LogFile {
public:
    // noticeBox shows the box when the file cannot be created (null: no box).
    explicit LogFile(NoticeBoxFunction noticeBox);

    // Creates or truncates the file and writes the opening lines; on failure shows the box once
    // and later writes do nothing.
    void Open(const char* path);

    // One line; dropped when logging is off or the file is not open.
    void Write(const char* text);

    // Writes the closing lines and closes the file.
    void Close();

    bool IsOpen() const { return open != 0; }

    uint8_t enabled = 1;  // set by the application before Open

private:
    std::ofstream stream;  // text mode: CR LF line ends on Windows
    uint8_t open = 0;
    NoticeBoxFunction noticeBox;
};
