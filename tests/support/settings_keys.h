/*
 * Builds the list of section and key pairs expected in a new settings file, for tests to compare
 * against. Position in the list matters as much as the names: sections follow one another, and a
 * key added or moved here changes the expected order.
 */
#pragma once
// The keys of a settings file as the program writes it afresh.

#include <string>
#include <utility>
#include <vector>

namespace zeltra::test {

// Every key of a freshly written file, in its order.
inline const std::vector<std::pair<std::string, std::string>>& LayoutKeys() {
    // Built on the first call and kept until the program exits, so the returned reference stays
    // valid.
    static const auto keys = [] {
        std::vector<std::pair<std::string, std::string>> list;
        // The section loop is the outer one: all five MainForm keys come before the first PlayList
        // key.
        for (const char* section : {"MainForm", "PlayList"})
            for (const char* key : {"Left", "Top", "Width", "Height", "WindowState"})
                list.emplace_back(section, key);
        for (const char* key :
             {"TitleDisplay",     "Sleep",       "NoBGA",        "NoWAV",       "ShowObj",
              "ShowBGA",          "PlaySound",   "PlayKeySound", "UserPlay",    "UserRec",
              "ShowRec",          "PlayRec",     "DEMOMode",     "ShowVLine",   "ShowGlid",
              "HiSpeed",          "RealHiSpeed", "PolMode",      "Rect",        "ShowGauge",
              "DontStretch",      "DontWait",    "WndMode",      "WndAutoHide", "NextAfter",
              "LNMode",           "JudgeOffset", "VisualOffset", "JudgeInMs",   "KeySoundsAtOnce",
              "TurntableTimeout", "FitFrame"})
            list.emplace_back("Setting", key);
        for (const char* key : {"Hidden", "Sudden", "Stealth", "Reverse", "Accel", "Nazo"})
            list.emplace_back("NoteSetting", key);
        return list;
    }();
    return keys;
}

} // namespace zeltra::test
