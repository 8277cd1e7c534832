// Records the boxes the code under test would show, instead of showing them.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct NoticeRecorder {
    static std::vector<std::pair<std::string, std::string>>& Notices()  // text, caption
    {
        static std::vector<std::pair<std::string, std::string>> notices;
        return notices;
    }
    static void Show(const char* text, const char* caption) { Notices().emplace_back(text, caption); }

    NoticeRecorder() { Notices().clear(); }
};
