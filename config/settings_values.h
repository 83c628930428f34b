#pragma once
// What the settings file "zeltrix.ini" holds, as plain values: ReadSettings turns the file's
// text into them, WriteSettings puts them back, key by key in the file's own order. A key that
// is missing, or whose value does not convert (letters for a number, NaN, a number the field
// cannot hold, an empty text), gives its default, field by field. Plain C++, no Qt.

#include "config/ini_file.h"
#include "engine/play_options.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zeltra {

// Twips per pixel at 96 dots per inch: the file measures windows in twips.
inline constexpr int kTwipsPerPixel = 15;

// A window's place in pixels: the top left corner of its frame on the desktop, and the size of
// its inner (client) area. Each is saved and restored as itself, so a window comes back where it
// was whatever its frame measures.
struct WindowPlacement {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const WindowPlacement&) const = default;
};

struct StoredWindow {
    // Nothing: the window keeps its designed place (any of the four keys missing or strange).
    std::optional<WindowPlacement> Rect;
    // "WindowState": 0 normal, 1 minimized, 2 maximized.
    std::optional<int> State;
    bool operator==(const StoredWindow&) const = default;
};

struct SettingsValues {
    StoredWindow MainForm;
    StoredWindow PlayList;
    // The title picture in front (else the debug box).
    bool TitleDisplay = true;
    // Every stored option; the defaults are a first run's. DebugDisplay is never stored.
    PlayOptions Options;
    // The selected window-size button: 0 "L", 1 "M"; nothing: neither (the key is not written).
    std::optional<int16_t> WndMode = 0;
    // The auto-hide box: 0 clear, 1 ticked, 2 grey.
    int WndAutoHide = 0;
    // "LastFolder": where the file dialogs start; empty: the key is absent.
    std::string LastFolder;
};

// The pause per pass of the play loop that the file may ask for: a longer one would freeze the
// window while a chart plays.
inline constexpr int32_t kLongestSleep = 1000;
// The longest pause, in seconds, before a play list's next entry after a play the user played.
inline constexpr int32_t kLongestNextAfter = 60;
// The judge and visual offsets reach this far either way (ms).
inline constexpr int32_t kLongestOffsetMs = 300;
// A turntable's release after standing still, in ms.
inline constexpr int32_t kShortestTurntableTimeoutMs = 10;
inline constexpr int32_t kLongestTurntableTimeoutMs = 1000;

SettingsValues ReadSettings(const IniFile& ini);
void WriteSettings(const SettingsValues& values, IniFile& ini);

} // namespace zeltra
