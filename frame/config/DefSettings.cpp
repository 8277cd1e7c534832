/*
 * Turns the default-settings text into key and value pairs, and those into typed fields of the
 * settings record. Parsing takes the text line by line, strips each line and splits it at the
 * first '='; the lookups then scan the pairs in order, ignoring letter case. The parse has to come
 * before ApplyDefSettings, since with no pairs each lookup fails and the defaults stay as they
 * were.
 */
#include "frame/config/DefSettings.h"

#include <climits>

#include "frame/config/CaptionTable.h"

// "неправильный формат файла def_settings.txt" and "Не найден параметр в файле def_settings.txt".
const char kDefSettingsMalformedLineText[] =
    "\xed\xe5\xef\xf0\xe0\xe2\xe8\xeb\xfc\xed\xfb\xe9 \xf4\xee\xf0\xec\xe0\xf2 \xf4\xe0\xe9\xeb\xe0 def_settings.txt";
const char kDefSettingsMissingKeyText[] =
    "\xcd\xe5 \xed\xe0\xe9\xe4\xe5\xed \xef\xe0\xf0\xe0\xec\xe5\xf2\xf0 \xe2 \xf4\xe0\xe9\xeb\xe5 def_settings.txt";

namespace {

void Notify(NoticeBoxFunction notice, const char* text, const char* caption)
{
    if (notice)
        notice(text, caption);
}

} // namespace

DefSettingsTable& DefSettings()
{
    static DefSettingsTable table;
    return table;
}

std::string& WebSiteUrl()
{
    static std::string url;
    return url;
}

std::string ReadTextLine(ByteCursor& cursor)
{
    std::string line;
    while (!cursor.AtEnd() && cursor.Peek() != '\r' && cursor.Peek() != '\n') {
        line += static_cast<char>(cursor.Peek());
        cursor.Skip(1);
    }
    // A lone LF ends a line too, so a text saved with LF line ends still reads line by line.
    if (cursor.Peek() == '\r')
        cursor.Skip(1);
    // Tested after the CR, not instead of it, so CR LF ends one line rather than two. Peek gives 0
    // at the end of the text, so a last line without a line end moves nothing here.
    if (cursor.Peek() == '\n')
        cursor.Skip(1);
    return line;
}

// Blanks go from inside the line too, as do code page 1251 letters, which lie at 128 and above.
// "MW = 800 ; x" first becomes "MW=800;x" and then "MW=800".
void StripLine(std::string& line)
{
    std::string kept;
    for (char c : line) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte > 32 && byte < 128)
            kept += c;
    }
    // Without a ';' find gives npos and substr keeps the whole line; a line that starts with ';'
    // ends up empty.
    line = kept.substr(0, kept.find(';'));
}

void ParseDefSettings(const uint8_t* text, size_t size, DefSettingsTable& table, NoticeBoxFunction notice)
{
    ByteCursor cursor(text, size);
    // The count is not reset, so a second parse into the same table appends; as lookups stop at
    // the first match, the earlier pairs win.
    while (!cursor.AtEnd() && table.count < kDefSettingCapacity) {
        std::string line = ReadTextLine(cursor);
        StripLine(line);
        // Blank and comment-only lines both arrive empty and are passed over before they take up a
        // slot.
        if (line.empty())
            continue;
        DefSettingPair& pair = table.pairs[table.count++];
        // Only the first '=' splits, so a value may contain more of them: "a=b=c" gives key "a"
        // and value "b=c".
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            Notify(notice, kDefSettingsMalformedLineText, "");
            pair.key = line;
            pair.value = line;
            continue;
        }
        pair.key = line.substr(0, equals);
        pair.value = line.substr(equals + 1);
    }
}

bool LookUpDefSetting(const DefSettingsTable& table, const std::string& key, NoticeBoxFunction notice,
                      std::string* value)
{
    const std::string lowered = ToLowerAscii(key);
    for (int i = 0; i < table.count; ++i) {
        // Pairs keep the case they were parsed with, so key and value are lowered here.
        // DefSettingNumber depends on this, as it knows only lower-case "true" and "false".
        if (ToLowerAscii(table.pairs[i].key) == lowered) {
            *value = ToLowerAscii(table.pairs[i].value);
            return true;
        }
    }
    Notify(notice, kDefSettingsMissingKeyText, lowered.c_str());
    return false;
}

// A missing key leaves *number untouched, which is how ApplyDefSettings keeps a field's earlier
// value.
bool LookUpDefSettingInt(const DefSettingsTable& table, const std::string& key, NoticeBoxFunction notice,
                         int* number)
{
    std::string value;
    if (!LookUpDefSetting(table, key, notice, &value))
        return false;
    *number = DefSettingNumber(value);
    return true;
}

std::string GetDefSetting(const DefSettingsTable& table, const std::string& key, NoticeBoxFunction notice)
{
    std::string value;
    LookUpDefSetting(table, key, notice, &value);
    return value;
}

int GetDefSettingInt(const DefSettingsTable& table, const std::string& key, NoticeBoxFunction notice)
{
    int number = 0;
    LookUpDefSettingInt(table, key, notice, &number);
    return number;
}

int DefSettingNumber(const std::string& value)
{
    if (value == "true")
        return 1;
    if (value == "false")
        return 0;
    // Reads like atoi, but a number too long for an int stops at its limit instead of overflowing.
    const bool negative = !value.empty() && value[0] == '-';
    size_t i = (!value.empty() && (value[0] == '-' || value[0] == '+')) ? 1 : 0;
    long long magnitude = 0;
    // Widened before the negation because -INT_MIN does not fit an int: the limit is 2147483648
    // for negative numbers and 2147483647 for the others.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (value[i] - '0');
        // Clamping after each digit keeps the next multiplication by ten far inside long long, so
        // "99999999999" gives 2147483647 however many digits follow.
        if (magnitude > limit)
            magnitude = limit;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

void ApplyDefSettings(const DefSettingsTable& table, NoticeBoxFunction notice, SaverSettings& defaults,
                      uint8_t& upsDefault)
{
    // One variable serves every key; it is read only after a successful lookup, so one key's
    // number never reaches another key's field.
    int n = 0;
    if (LookUpDefSettingInt(table, "PS_Fire", notice, &n))
        upsDefault = n != 0;
    // Compared with 0 before the value is narrowed to a byte; a plain cast would turn 256 into 0.
    if (LookUpDefSettingInt(table, "DigClock_24H", notice, &n))
        defaults.DigClock_24H = n != 0;
    if (LookUpDefSettingInt(table, "ExitOnMouseMove", notice, &n))
        defaults.ExitOnMouseMove = n;
    if (LookUpDefSettingInt(table, "FSAA", notice, &n))
        defaults.FSAA = n;
    if (LookUpDefSettingInt(table, "GammControl", notice, &n))
        defaults.GmCntrl = static_cast<uint8_t>(n & 0xFF);
    if (LookUpDefSettingInt(table, "MBitCount", notice, &n))
        defaults.BitCount = n;
    if (LookUpDefSettingInt(table, "MH", notice, &n))
        defaults.Height = n;
    if (LookUpDefSettingInt(table, "MW", notice, &n))
        defaults.Width = n;
    if (LookUpDefSettingInt(table, "Music", notice, &n))
        defaults.Music = n;
    if (LookUpDefSettingInt(table, "SFX", notice, &n))
        defaults.SFX = n;
    if (LookUpDefSettingInt(table, "MusicVolume", notice, &n))
        defaults.MusicVolume = n;
    if (LookUpDefSettingInt(table, "ShowFPS", notice, &n))
        defaults.ShowFPS = n;
    if (LookUpDefSettingInt(table, "ShowTime", notice, &n))
        defaults.ShowTime = n;
    if (LookUpDefSettingInt(table, "UseDktpSet", notice, &n))
        defaults.UseDesktopSettings = n;
}
