// The settings file's values: each key's conversion and default, the last folder's limit and
// the windows' rectangles.

#include "config/settings_values.h"

#include "tests/support/settings_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zeltra {
namespace {

// What the values write for every key, in one file.
IniFile Written(const SettingsValues& values) {
    // Starts from an empty file, so whatever a test finds in it was put there by WriteSettings.
    IniFile ini;
    WriteSettings(values, ini);
    return ini;
}

// The fallback handed to GetString: it tells a key that was left out from one written with its
// default or with an empty value.
constexpr const char* kAbsent = "<absent>";

// Each row goes through ReadSettings and back through WriteSettings, so it checks the conversion
// and the written form together. A number out of range gives the default, not the nearest limit:
// JudgeOffset 301 comes back as 0, not 300. Switches take a number as it stands, without rounding:
// NoWAV 0.5 is True, though rounding halves to even would make it 0.
TEST(SettingsValues, EachKeyConvertsOrFallsBackToItsDefault) {
    const struct {
        const char* section;
        const char* key;
        std::string stored;
        // The exact text expected after the round trip, or kAbsent where the key must not be
        // written at all.
        const char* written;
    } cases[] = {
        {"Setting", "NoWAV", "1", "True"},
        {"Setting", "NoWAV", "-1", "True"},
        {"Setting", "NoWAV", "tRUE", "True"},
        {"Setting", "NoWAV", "0.5", "True"},
        {"Setting", "NoWAV", "yes", "False"},
        {"Setting", "ShowObj", "FALSE", "False"},
        {"Setting", "ShowObj", "0", "False"},
        {"Setting", "ShowObj", "", "True"},
        {"Setting", "ShowObj", "nan", "True"},
        {"Setting", "ShowObj", "1e999", "True"},
        {"Setting", "Sleep", "12", "12"},
        {"Setting", "Sleep", "2.5", "2"}, // halves to even
        {"Setting", "Sleep", "3.5", "4"},
        {"Setting", "Sleep", "-3", "-3"}, // the combo box makes it 0
        {"Setting", "Sleep", "abc", "5"},
        {"Setting", "Sleep", "99999999999", "5"},
        {"Setting", "Sleep", "5000", "5"}, // would freeze the window
        {"Setting", "HiSpeed", "1.3", "1.3"},
        {"Setting", "HiSpeed", "1.5x", "1"},
        {"Setting", "HiSpeed", "nan", "1"},
        {"Setting", "HiSpeed", "inf", "1"},
        {"Setting", "HiSpeed", "1e39", "1"},
        {"Setting", "RealHiSpeed", "0.75", "0.75"},
        {"Setting", "RealHiSpeed", "", "1"},
        {"Setting", "Rect", "beside.zxr", "beside.zxr"},
        {"Setting", "Rect", "", "default.zxr"},
        // Older files name it in the 8-bit code page; it is written back the same way.
        {"Setting", "Rect", "\x8B\xC8.zxr", "\x8B\xC8.zxr"},
        {"Setting", "TitleDisplay", "False", "False"},
        {"Setting", "TitleDisplay", "x", "True"},
        {"Setting", "DontWait", "1", "True"},
        {"Setting", "WndMode", "1", "1"},
        {"Setting", "WndMode", "1.4", "1"},
        {"Setting", "WndMode", "2", "0"},
        {"Setting", "WndAutoHide", "2", "2"},
        {"Setting", "WndAutoHide", "3", "0"},
        {"Setting", "NextAfter", "5", "5"},
        {"Setting", "NextAfter", "61", "0"}, // longer than a player waits
        {"Setting", "NextAfter", "-1", "0"},
        {"Setting", "LNMode", "2", "2"},
        {"Setting", "LNMode", "3", "3"},
        {"Setting", "LNMode", "4", "1"}, // no such mode: LN
        {"Setting", "LNMode", "cn", "1"},
        {"Setting", "JudgeOffset", "-300", "-300"},
        {"Setting", "JudgeOffset", "12.5", "12"},
        {"Setting", "JudgeOffset", "301", "0"}, // beyond what a player could mean
        {"Setting", "VisualOffset", "45", "45"},
        {"Setting", "VisualOffset", "aUTO", "Auto"},
        {"Setting", "VisualOffset", "-301", "0"},
        {"Setting", "VisualOffset", "soon", "0"},
        {"Setting", "JudgeInMs", "True", "True"},
        {"Setting", "JudgeInMs", "ms", "False"},
        {"Setting", "KeySoundsAtOnce", "1", "True"},
        {"Setting", "TurntableTimeout", "250", "250"},
        {"Setting", "TurntableTimeout", "5", "100"}, // shorter than a turntable's own steps
        {"Setting", "TurntableTimeout", "1001", "100"},
        {"Setting", "FitFrame", "False", "False"},
        {"Setting", "FitFrame", "0", "False"},
        {"Setting", "FitFrame", "", "True"}, // files from before it fit too
        {"NoteSetting", "Reverse", "True", "True"},
        {"NoteSetting", "Accel", "True", "True"},
        {"MainForm", "WindowState", "2", "2"},
        {"MainForm", "WindowState", "3", kAbsent},
        {"PlayList", "WindowState", "1", "1"},
        // A path holds the file system's bytes as they are.
        {"Setting", "LastFolder", "/songs/\xE6\x9B\xB2", "/songs/\xE6\x9B\xB2"},
        {"Setting", "LastFolder", "", kAbsent},
    };
    // The baseline for the keys a row does not mention, built once from untouched values.
    const IniFile defaults = Written(SettingsValues{});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        // One section with one key, and no line end after the value: the last line has to be read
        // without one, and all other keys are missing from the file.
        const IniFile file("[" + std::string(c.section) + "]\r\n" + c.key + "=" + c.stored);
        const IniFile written = Written(ReadSettings(file));
        EXPECT_EQ(written.GetString(c.section, c.key, kAbsent), c.written);
        // Every other key keeps its default.
        for (const auto& [section, key] : test::LayoutKeys()) {
            // Section and key must both match to be skipped, since WindowState stands under both
            // MainForm and PlayList: by name alone, a value leaking from one window to the other
            // would go unnoticed.
            if (key != c.key || section != c.section) {
                EXPECT_EQ(written.GetString(section, key, kAbsent),
                          defaults.GetString(section, key, kAbsent))
                    << section << " " << key;
            }
        }
    }
    // The round trip above would also pass if the bytes were merely carried through. This looks at
    // the value in between, which has to be UTF-8.
    const IniFile name("[Setting]\nRect=\x8B\xC8.zxr\n");
    EXPECT_EQ(ReadSettings(name).Options.Rect, "曲.zxr");
}

TEST(SettingsValues, ALastFolderTheFileCannotHoldWholeIsNotWritten) {
    SettingsValues values;
    // The slash and kIniValueLimit - 1 letters make exactly kIniValueLimit bytes, the longest
    // value that is still written.
    values.LastFolder = "/" + std::string(kIniValueLimit - 1, 'a');
    EXPECT_EQ(Written(values).GetString("Setting", "LastFolder", kAbsent), values.LastFolder);
    // One byte over the limit: the key is left out, because a path cut short would name another
    // folder.
    values.LastFolder += "b";
    EXPECT_EQ(Written(values).GetString("Setting", "LastFolder", kAbsent), kAbsent);
}

// The rows show 15 stored units to a pixel: 1500 gives 100 and 9000 gives 600. Rounding comes
// after the division: 22.5 / 15 = 1.5 gives 2, while rounding to 22 first would give 1. A negative
// position is kept, but a zero width or a height of 600000 (40000 pixels) is refused.
TEST(SettingsValues, WindowsTakeTheirRectangleOnlyWhenAllFourConvert) {
    const struct {
        const char* left;
        const char* top;
        const char* width;
        const char* height;
        // Empty when even one of the four is unusable; the three good ones are not kept.
        std::optional<WindowPlacement> rect; // in pixels
    } cases[] = {
        {"1500", "3000", "9000", "6000", WindowPlacement{100, 200, 600, 400}},
        {"1507", "-1500", "15", "22.5", WindowPlacement{100, -100, 1, 2}},
        {"1500", "abc", "9000", "6000", std::nullopt},
        {"1500", "", "9000", "6000", std::nullopt},
        {"1500", "3000", "0", "6000", std::nullopt},
        {"1e300", "3000", "9000", "6000", std::nullopt},
        {"1500", "3000", "9000", "600000", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " " + c.top + " " + c.width + " " + c.height);
        // Plain line feeds here, where the rows of the first test end the section line with CR LF:
        // both are read.
        const IniFile file(std::string("[PlayList]\nLeft=") + c.left + "\nTop=" + c.top +
                           "\nWidth=" + c.width + "\nHeight=" + c.height + "\n");
        EXPECT_EQ(ReadSettings(file).PlayList.Rect, c.rect);
        // The file has no MainForm section, so that window must get no rectangle, not even when
        // the PlayList one is good.
        EXPECT_FALSE(ReadSettings(file).MainForm.Rect);
    }
}

} // namespace
} // namespace zeltra
