#pragma once
// The main window's key-down and key-up handlers: a key is a command (function keys, a few
// digits and three combinations with Ctrl or Alt) or, when it is none, a play key that the key
// table maps to a lane.

#include "engine/key_table.h"
#include "engine/play_session.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zeltra {

// Modifier state as the handlers take it: added together.
inline constexpr int kShift = 1;
inline constexpr int kCtrl = 2;
inline constexpr int kAlt = 4;

// Virtual-key numbers of the command keys.
namespace vk {
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int F1 = 112;
inline constexpr int F2 = 113;
inline constexpr int F3 = 114;
inline constexpr int F4 = 115;
inline constexpr int F5 = 116;
inline constexpr int F7 = 118;
inline constexpr int F8 = 119;
inline constexpr int F9 = 120;
inline constexpr int Digit(int d) {
    return '0' + d;
}
} // namespace vk

enum class KeyList { HiSpeed, Speed, Sleep };
enum class KeyBox { ShowBGA, ShowVLine, DEMO };

// What the key commands do to the main window.
class KeyCommandWindow {
public:
    virtual ~KeyCommandWindow() = default;
    virtual bool FullScreen() = 0;
    virtual void SetFullScreen(bool on) = 0;
    // The settings page `step` (1 or -1) away, wrapping; its button takes the focus.
    virtual void StepSettingsPage(int step) = 0;
    virtual void Previous() = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Next() = 0;
    virtual void Reload() = 0;
    virtual void Open() = 0;
    // Toggles the box when it is enabled (its click action follows); its new state, or nothing
    // when it is disabled.
    virtual std::optional<bool> ToggleUserRecord() = 0;
    virtual std::optional<bool> ToggleUserPlay() = 0;
    // Moves the list's entry by `step` (-1 up, +1 down); its new text, or nothing at the end.
    virtual std::optional<std::string> StepList(KeyList list, int step) = 0;
    virtual std::string ListText(KeyList list) = 0;
    // Toggles the box (its action follows) and gives its new state.
    virtual bool ToggleBox(KeyBox box) = 0;
    // The Rect list's next entry, the first after the last; its text, or nothing when empty.
    virtual std::optional<std::string> NextRect() = 0;
    // The playfield's message for about a second.
    virtual void ShowMessage(const std::string& text) = 0;
};

// KeyState: which keys are down.
struct KeyboardState {
    std::array<bool, 256> KeyState{};
    bool Held(int key) const { return key >= 0 && key < 256 && KeyState[static_cast<size_t>(key)]; }
};

struct KeyCommandContext {
    PlaySession& session;
    const KeyTable& keys;
    KeyCommandWindow& window;
    KeyboardState& keyboard;
};

// One key-down as the window reports it.
struct KeyDownEvent {
    int key = 0;
    int modifiers = 0;
    // The keyboard repeating a held key: a command acts again, a play key does not.
    bool autoRepeat = false;
    // When the key went down, on the tick counter (see PressLane).
    std::optional<double> eventTick = std::nullopt;
};

// Whether the key was taken, as a command or as a lane's play key; a taken key goes no further
// (a focused box must not type it too).
bool KeyDown(KeyCommandContext& c, const KeyDownEvent& event);
// `eventTick`: when the key came up (see ReleaseLane).
void KeyUp(KeyCommandContext& c, int key, std::optional<double> eventTick = std::nullopt);
// The window lost the keyboard: every key still down comes up, so none stays held.
void ReleaseAllKeys(KeyCommandContext& c);

} // namespace zeltra
