// The UI text table: UTF-8 text of key lines ('#', key, '#') each followed by the line that is the
// key's text. Every text that the dialogs show is looked up here by key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ByteCursor.h"

constexpr int kCaptionLineCapacity = 200;
constexpr int kAboutLineCount = 7;

struct CaptionTable {
    std::u16string lines[kCaptionLineCapacity];  // the table's lines in order, key lines lower-cased
    int lineCount = 0;
    std::string configTitle;                     // text of "screensaver_configuration"; empty when missing
    std::string aboutLines[kAboutLineCount];     // text of "about_window_text" split at each '%'
};

// The process's table, filled once by LoadCaptionTable at start and read-only afterwards.
extern CaptionTable g_CaptionTable;

// Fills the table from the text (lines past the capacity are dropped), then the two cached texts.
// A null or empty text gives an empty table.
void ParseCaptionTable(const uint8_t* text, size_t size, CaptionTable& table);

// The text of a key (case-insensitive in A-Z), narrowed; empty when no key line matches.
std::string FindCaption(const CaptionTable& table, const std::u16string& key);

// FindCaption on the process's table.
std::string GetCaption(const std::u16string& key);

// The key's text, a blank, the value and "%" (the gamma label).
std::string FormatPercentCaption(const std::u16string& key, int value);

// One UTF-16 code unit per character of up to three bytes; a byte-order mark, a byte that starts
// no sequence and a sequence cut off by the end of the text all give 0.
char16_t DecodeUtf8Char(ByteCursor& cursor);

// One line without its CR, LF, NUL and byte-order marks; the cursor moves past the LF.
std::u16string ReadUtf8Line(ByteCursor& cursor);

// The low 8 bits of each code unit.
std::string NarrowString(const std::u16string& text);

std::string ToLowerAscii(const std::string& text);
std::u16string ToLowerAsciiW(const std::u16string& text);
