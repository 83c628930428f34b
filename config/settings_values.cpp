/*
 * Converts settings between ini text and typed values in both directions. On the way in,
 * ReadSettings starts from default-constructed values, small readers turn text into an optional,
 * and Take overwrites a field when the optional holds something, so a bad text costs one field and
 * not the whole load. On the way out, WriteSettings formats the fields and hands them to the
 * IniFile key by key. The two flag tables serve both directions, which keeps key names and fields
 * paired.
 */
#include "config/settings_values.h"

#include "chart/chart.h"
#include "chart/numbers.h"
#include "chart/text_decode.h"
#include "chart/text_encode.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace zeltra {

namespace {

constexpr const char* kMainForm = "MainForm";
constexpr const char* kPlayList = "PlayList";
constexpr const char* kSetting = "Setting";
constexpr const char* kNoteSetting = "NoteSetting";

// Window edges beyond this lie outside any screen; a window system refuses larger windows.
constexpr int kLargestCoordinate = 32767;

// Ties an ini key to a PlayOptions member through a member pointer, so one row in a table below
// covers both reading and writing of that flag.
struct FlagKey {
    const char* key;
    bool PlayOptions::*field;
};

// "Setting" flags between "Sleep" and "HiSpeed", in file order.
constexpr FlagKey kSettingFlags[] = {
    {"NoBGA", &PlayOptions::NoBGA},         {"NoWAV", &PlayOptions::NoWAV},
    {"ShowObj", &PlayOptions::ShowObj},     {"ShowBGA", &PlayOptions::ShowBGA},
    {"PlaySound", &PlayOptions::PlaySound}, {"PlayKeySound", &PlayOptions::PlayKeySound},
    {"UserPlay", &PlayOptions::UserPlay},   {"UserRec", &PlayOptions::UserRec},
    {"ShowRec", &PlayOptions::ShowRec},     {"PlayRec", &PlayOptions::PlayRec},
    {"DEMOMode", &PlayOptions::DEMOMode},   {"ShowVLine", &PlayOptions::ShowVLine},
    {"ShowGlid", &PlayOptions::ShowGlid},
};

// These belong to the "NoteSetting" section, unlike the flags above, so the loops over this table
// must pass kNoteSetting.
constexpr FlagKey kNoteFlags[] = {
    {"Hidden", &PlayOptions::Hidden},   {"Sudden", &PlayOptions::Sudden},
    {"Stealth", &PlayOptions::Stealth}, {"Reverse", &PlayOptions::Reverse},
    {"Accel", &PlayOptions::Accel},     {"Nazo", &PlayOptions::Nazo},
};

// Folds ASCII letters without consulting the locale; other bytes pass unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// `lowerWord` must already be in lower case, since the folding is applied to `text` alone: "TRUE"
// matches "true", but nothing would match "True".
bool IsWord(std::string_view text, std::string_view lowerWord) {
    if (text.size() != lowerWord.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (Lower(text[i]) != lowerWord[i])
            return false;
    return true;
}

// "True" or "False" in any case, or a number: 0 false, any other true.
std::optional<bool> ReadFlag(std::string_view text) {
    if (IsWord(text, "true"))
        return true;
    if (IsWord(text, "false"))
        return false;
    // Tried after the two words. A parsed 2 or -1 therefore counts as true, and text that is
    // neither word nor number yields nothing, so the caller keeps its default.
    if (const auto number = ParseNumber(text))
        return *number != 0;
    return std::nullopt;
}

std::string FlagText(bool value) {
    return value ? "True" : "False";
}

// Without a precision argument to_chars gives the shortest text that reads back as the same float,
// with a point as separator in any locale: 0.1f becomes "0.1". It writes no terminating null, so
// the string ends at result.ptr.
std::string NumberText(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// A whole number in [lowest, highest]; fractions round half to even.
std::optional<int> ReadWhole(std::string_view text, int lowest, int highest) {
    const auto number = ParseWhole(text);
    // A number out of range is refused, not clamped: with a highest value of 1000, 1000 is
    // accepted while 1001 leaves the caller's default in place.
    if (!number || *number < lowest || *number > highest)
        return std::nullopt;
    return *number;
}

std::optional<float> ReadFloat(std::string_view text) {
    const auto number = ParseFloat(text);
    // Infinity and NaN are refused here, so neither can reach the scroll speeds from the file.
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    return number;
}

// A length in twips as whole pixels.
std::optional<int> ReadPixels(std::string_view text, int lowest) {
    const auto twips = ParseNumber(text);
    if (!twips)
        return std::nullopt;
    // The range is checked after the conversion, so `lowest` is in pixels: 1500 twips become 100
    // pixels. Positions may be negative, while sizes are read with a lowest value of 1.
    const auto pixels = ToWhole32(*twips / kTwipsPerPixel);
    if (!pixels || *pixels < lowest || *pixels > kLargestCoordinate)
        return std::nullopt;
    return *pixels;
}

StoredWindow ReadWindow(const IniFile& ini, const char* section) {
    StoredWindow window;
    const auto left = ReadPixels(ini.GetString(section, "Left", ""), -kLargestCoordinate);
    const auto top = ReadPixels(ini.GetString(section, "Top", ""), -kLargestCoordinate);
    const auto width = ReadPixels(ini.GetString(section, "Width", ""), 1);
    const auto height = ReadPixels(ini.GetString(section, "Height", ""), 1);
    // The four edges count together or not at all, so a stored edge is never combined with a
    // made-up one. WindowState is read separately and survives a bad rectangle.
    if (left && top && width && height)
        window.Rect = WindowPlacement{*left, *top, *width, *height};
    window.State = ReadWhole(ini.GetString(section, "WindowState", ""), 0, 2);
    return window;
}

void WriteWindow(IniFile& ini, const char* section, const StoredWindow& window) {
    if (window.Rect) {
        const std::pair<const char*, int> edges[] = {{"Left", window.Rect->Left},
                                                     {"Top", window.Rect->Top},
                                                     {"Width", window.Rect->Width},
                                                     {"Height", window.Rect->Height}};
        // The product is computed in 64 bits because the pixels are not range-checked here, and a
        // large int times 15 could overflow. With no Rect these four keys are left untouched.
        for (const auto& [key, pixels] : edges)
            ini.SetString(section, key, std::to_string(int64_t{pixels} * kTwipsPerPixel));
    }
    if (window.State)
        ini.SetString(section, "WindowState", std::to_string(*window.State));
}

// An empty optional leaves the field as it was; in ReadSettings that means its default.
template <typename T> void Take(std::optional<T> value, T& field) {
    if (value)
        field = *value;
}

// The Rect file's name as the file holds it: UTF-8, or the 8-bit code page of older files.
std::string ReadName(const std::string& bytes) {
    // Plain ASCII is also valid UTF-8 and passes unchanged; the code page is used for bytes that
    // fail the UTF-8 check.
    return IsValidUtf8(bytes) ? bytes : DecodeToUtf8(bytes, TextEncoding::Cp932);
}

} // namespace

SettingsValues ReadSettings(const IniFile& ini) {
    SettingsValues values;
    PlayOptions& o = values.Options;
    // A fallback is text like a stored value and goes through the same conversion and range check,
    // so a new one must satisfy its reader's limits.
    auto setting = [&ini](const char* key, std::string_view fallback = {}) {
        return ini.GetString(kSetting, key, fallback);
    };
    values.MainForm = ReadWindow(ini, kMainForm);
    // The lower bound is the smallest int32, so negative values pass; the limit guards against
    // long pauses alone.
    Take(ReadWhole(setting("Sleep"), std::numeric_limits<int32_t>::min(), kLongestSleep), o.Sleep);
    for (const FlagKey& flag : kSettingFlags)
        Take(ReadFlag(setting(flag.key)), o.*flag.field);
    Take(ReadFloat(setting("HiSpeed")), o.HiSpeed);
    Take(ReadFloat(setting("RealHiSpeed")), o.RealHiSpeed);
    Take(ReadFlag(setting("PolMode")), o.PolMode);
    // Text that is not empty counts as a name, so no reader can refuse it. The current name serves
    // as the fallback.
    if (const std::string rect = setting("Rect", o.Rect); !rect.empty())
        o.Rect = ReadName(rect);
    Take(ReadFlag(setting("ShowGauge")), o.ShowGauge);
    Take(ReadFlag(setting("TitleDisplay")), values.TitleDisplay);
    for (const FlagKey& flag : kNoteFlags)
        Take(ReadFlag(ini.GetString(kNoteSetting, flag.key, "")), o.*flag.field);
    Take(ReadFlag(setting("DontStretch", "0")), o.DontStretch);
    Take(ReadFlag(setting("DontWait", "0")), o.DontWait);
    // Take does not fit here, because the reader yields int and the field holds int16_t; the range
    // 0 to 1 makes the narrowing lossless. A refused value leaves the default 0, so reading never
    // produces the empty state.
    if (const auto mode = ReadWhole(setting("WndMode", "0"), 0, 1))
        values.WndMode = static_cast<int16_t>(*mode);
    values.PlayList = ReadWindow(ini, kPlayList);
    Take(ReadWhole(setting("WndAutoHide", "0"), 0, 2), values.WndAutoHide);
    // Kept as raw bytes, without the decoding that Rect gets, because a path must reach the file
    // system unchanged.
    values.LastFolder = setting("LastFolder");
    Take(ReadWhole(setting("NextAfter", "0"), 0, kLongestNextAfter), o.NextAfter);
    Take(ReadWhole(setting("LNMode", "1"), kLongNoteModeLn, kLongNoteModeHcn), o.LongNoteMode);
    Take(ReadWhole(setting("JudgeOffset", "0"), -kLongestOffsetMs, kLongestOffsetMs),
         o.JudgeOffsetMs);
    const std::string visual = setting("VisualOffset", "0");
    // One key holds either the word or a number. The flag is assigned outright, so text that is
    // neither turns automatic mode off and leaves the default milliseconds.
    o.VisualOffsetAuto = IsWord(visual, "auto");
    if (!o.VisualOffsetAuto)
        Take(ReadWhole(visual, -kLongestOffsetMs, kLongestOffsetMs), o.VisualOffsetMs);
    Take(ReadFlag(setting("JudgeInMs", "0")), o.JudgeInMs);
    Take(ReadFlag(setting("KeySoundsAtOnce", "0")), o.KeySoundsAtOnce);
    // A stored 5 is below the shortest timeout of 10, so it gives the default and is not raised to
    // 10.
    Take(ReadWhole(setting("TurntableTimeout", "100"), kShortestTurntableTimeoutMs,
                   kLongestTurntableTimeoutMs),
         o.TurntableTimeoutMs);
    Take(ReadFlag(setting("FitFrame", "1")), o.FitFrame);
    return values;
}

// The range limits are applied on reading; numbers go out here as they stand.
void WriteSettings(const SettingsValues& values, IniFile& ini) {
    const PlayOptions& o = values.Options;
    WriteWindow(ini, kMainForm, values.MainForm);
    WriteWindow(ini, kPlayList, values.PlayList);
    ini.SetString(kSetting, "TitleDisplay", FlagText(values.TitleDisplay));
    ini.SetString(kSetting, "Sleep", std::to_string(o.Sleep));
    for (const FlagKey& flag : kSettingFlags)
        ini.SetString(kSetting, flag.key, FlagText(o.*flag.field));
    ini.SetString(kSetting, "HiSpeed", NumberText(o.HiSpeed));
    ini.SetString(kSetting, "RealHiSpeed", NumberText(o.RealHiSpeed));
    ini.SetString(kSetting, "PolMode", FlagText(o.PolMode));
    ini.SetString(kSetting, "Rect", EncodeForFile(o.Rect));
    ini.SetString(kSetting, "ShowGauge", FlagText(o.ShowGauge));
    for (const FlagKey& flag : kNoteFlags)
        ini.SetString(kNoteSetting, flag.key, FlagText(o.*flag.field));
    ini.SetString(kSetting, "DontStretch", FlagText(o.DontStretch));
    ini.SetString(kSetting, "DontWait", FlagText(o.DontWait));
    // When neither button is selected, the key is skipped and a value already in `ini` stays
    // there.
    if (values.WndMode)
        ini.SetString(kSetting, "WndMode", std::to_string(*values.WndMode));
    ini.SetString(kSetting, "WndAutoHide", std::to_string(values.WndAutoHide));
    // A path is the file system's bytes, stored as they are. One the file cannot hold whole
    // would read back as another folder, so the one stored before stays instead.
    if (!values.LastFolder.empty() && values.LastFolder.size() <= kIniValueLimit &&
        values.LastFolder.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos)
        ini.SetString(kSetting, "LastFolder", values.LastFolder);
    ini.SetString(kSetting, "NextAfter", std::to_string(o.NextAfter));
    ini.SetString(kSetting, "LNMode", std::to_string(o.LongNoteMode));
    ini.SetString(kSetting, "JudgeOffset", std::to_string(o.JudgeOffsetMs));
    // ReadSettings compares this word without regard to case. While automatic mode is on, the
    // millisecond value is not stored and comes back as its default.
    ini.SetString(kSetting, "VisualOffset",
                  o.VisualOffsetAuto ? std::string("Auto") : std::to_string(o.VisualOffsetMs));
    ini.SetString(kSetting, "JudgeInMs", FlagText(o.JudgeInMs));
    ini.SetString(kSetting, "KeySoundsAtOnce", FlagText(o.KeySoundsAtOnce));
    ini.SetString(kSetting, "TurntableTimeout", std::to_string(o.TurntableTimeoutMs));
    ini.SetString(kSetting, "FitFrame", FlagText(o.FitFrame));
}

} // namespace zeltra
