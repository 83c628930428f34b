// The key-down table in its order, the digit lists with "3" and "4" held, and play keys.

#include "engine/key_commands.h"

#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <map>

namespace zeltra {
namespace {

// A scripted window: requests are logged in calls, shown texts in messages, and the public fields
// decide the answers. List steps and boxes leave no entry in calls, so tests recognise them by
// their message.
class FakeKeyWindow final : public KeyCommandWindow {
public:
    bool FullScreen() override { return fullScreen; }
    // Logs the request without changing fullScreen, so the window goes on reporting the state the
    // test gave it.
    void SetFullScreen(bool on) override {
        calls.push_back(on ? "fullscreen on" : "fullscreen off");
    }
    void StepSettingsPage(int step) override { calls.push_back("page " + std::to_string(step)); }
    void Previous() override { calls.push_back("previous"); }
    void Play() override { calls.push_back("play"); }
    void Stop() override { calls.push_back("stop"); }
    void Next() override { calls.push_back("next"); }
    void Reload() override { calls.push_back("reload"); }
    void Open() override { calls.push_back("open"); }
    // An empty result means that the command is disabled. The request is logged before that is
    // decided, so calls shows the attempt either way.
    std::optional<bool> ToggleUserRecord() override {
        calls.push_back("record");
        return recordEnabled ? std::optional<bool>(true) : std::nullopt;
    }
    std::optional<bool> ToggleUserPlay() override {
        calls.push_back("userplay");
        if (!userPlayEnabled)
            return std::nullopt;
        userPlay = !userPlay;
        return userPlay;
    }
    // A step past either end returns nothing and leaves the index where it was, so the next step
    // in the other direction starts from the same entry.
    std::optional<std::string> StepList(KeyList list, int step) override {
        auto& [index, entries] = lists[list];
        const int next = index + step;
        if (next < 0 || next >= static_cast<int>(entries.size()))
            return std::nullopt;
        index = next;
        return entries[static_cast<size_t>(index)];
    }
    // The list must have an entry in lists: operator[] would add an empty one, and there would be
    // no text to index.
    std::string ListText(KeyList list) override {
        auto& [index, entries] = lists[list];
        return entries[static_cast<size_t>(index)];
    }
    // A box not yet in the map starts as false, so its first toggle answers true.
    bool ToggleBox(KeyBox box) override { return boxes[box] = !boxes[box]; }
    std::optional<std::string> NextRect() override { return std::string("beside.zxr"); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    bool fullScreen = false;
    bool recordEnabled = true;
    bool userPlayEnabled = true;
    bool userPlay = false;
    // The number is the current index, and the digit test relies on it: HiSpeed starts at its
    // first entry, where a step down has nowhere to go. Speed runs from fast to slow, so a higher
    // index there is slower.
    std::map<KeyList, std::pair<int, std::vector<std::string>>> lists{
        {KeyList::HiSpeed, {0, {"0.5x", "0.75x", "1x"}}},
        {KeyList::Speed, {1, {"3.0x", "2.5x", "2.0x"}}},
        {KeyList::Sleep, {2, {"0", "1", "2", "3"}}},
    };
    std::map<KeyBox, bool> boxes;
    std::vector<std::string> calls;
    std::vector<std::string> messages;
};

struct KeyRig : test::EngineRig {
    KeyRig() {
        // 0 marks a key without a lane. The bindings are made after context has been built and
        // still take effect, because context refers to this table instead of copying it.
        keys.fill(0);
        keys['Z'] = 11;
        keys['S'] = 11;    // two keys, one lane
        keys[vk::F2] = 12; // bound, yet a command
        keys['1'] = 13;    // bound, yet a command
        keys[vk::Enter] = 26;
    }
    bool Down(int key, int modifiers = 0) {
        return KeyDown(context, {.key = key, .modifiers = modifiers});
    }
    // The keyboard repeating a held key.
    bool Repeat(int key) { return KeyDown(context, {.key = key, .autoRepeat = true}); }
    void Up(int key) { KeyUp(context, key); }

    KeyTable keys{};
    FakeKeyWindow window;
    KeyboardState keyboard;
    // Declared after the members it is built from. Since it refers to them, a test can read the
    // effects of a key from the rig itself.
    KeyCommandContext context{session, keys, window, keyboard};
};

// Modifiers choose between rows for the same key. Record wants Ctrl without Shift, so
// Ctrl+Shift+F7 falls through to user play, and Ctrl+Tab turns its direction with Shift. Keys such
// as F1, F3 and F5 act even with a modifier held.
TEST(KeyCommands, TheFirstMatchingRowActsAndTakesTheKey) {
    const struct {
        int key;
        int modifiers;
        std::vector<std::string> calls;
        bool taken = true;
    } cases[] = {
        {vk::Enter, kAlt, {"fullscreen on"}},
        {vk::Enter, kAlt | kShift, {}}, // not the full-screen command: a play key (lane 26)
        {vk::Tab, kCtrl, {"page 1"}},
        {vk::Tab, kCtrl | kShift, {"page -1"}},
        {vk::Tab, 0, {}, false}, // neither a command nor bound: the focused control's
        {vk::F1, kShift, {"previous"}},
        {vk::F2, 0, {"play"}},
        {vk::F3, kAlt, {"stop"}},
        {vk::F4, 0, {"next"}},
        {vk::F5, kCtrl, {"reload"}},
        {vk::F7, kCtrl, {"record"}},
        {vk::F7, kShift, {"userplay"}},
        {vk::F7, kCtrl | kShift, {"userplay"}},
        {vk::F9, 0, {"open"}},
        {'3', 0, {}},
        {'Z', 0, {}},
        {'7', 0, {}, false},
    };
    for (const auto& c : cases) {
        // A new rig per case, because keys leave state behind: a held '3' would change what a
        // later digit steps.
        KeyRig rig;
        EXPECT_EQ(rig.Down(c.key, c.modifiers), c.taken) << c.key << " with " << c.modifiers;
        EXPECT_EQ(rig.window.calls, c.calls) << c.key << " with " << c.modifiers;
    }
}

TEST(KeyCommands, CommandKeysNeverPlayEvenWhenBound) {
    KeyRig rig;
    rig.Load("#WAV01 a.wav\r\n#00112:01\r\n#00113:01\r\n#00126:01\r\n", {"a.wav"});
    // Gives all lanes a sound, so a key that got through to play would show up in starts.
    rig.session.lanes.LaneKeySound.fill(1);
    rig.Down(vk::F2);
    rig.Down('1');
    EXPECT_TRUE(rig.sound.starts.empty());
    rig.Down(vk::Enter, kAlt | kShift);
    EXPECT_EQ(rig.sound.starts.size(), 1u) << "Alt+Shift+Enter plays lane 26";
}

TEST(KeyCommands, DigitsStepTheListThatTheHeldDigitChooses) {
    KeyRig rig;
    // With neither '3' nor '4' held the digits step Sleep: from index 2 down to index 1, whose
    // text is "1".
    rig.Down('1'); // sleep: one up
    EXPECT_EQ(rig.window.messages.back(), "Sleep: 1 (1:Down/2:Up)");
    rig.Down('4');
    EXPECT_EQ(rig.window.messages.back(), "HiSpeed: 0.5x (1:Down/2:Up)");
    const size_t shown = rig.window.messages.size();
    rig.Down('1'); // hi-speed at its first entry: nothing, no message
    EXPECT_EQ(rig.window.messages.size(), shown);
    rig.Down('2');
    EXPECT_EQ(rig.window.messages.back(), "HiSpeed: 0.75x (1:Down/2:Up)");
    // '4' has to come up first, as it would win over '3'.
    rig.Up('4');
    rig.Down('3');
    rig.Down('1'); // speed list: "1" slows down, one entry further down the list
    EXPECT_EQ(rig.window.messages.back(), "Real HiSpeed: 2.0x (1:Down/2:Up)");
    rig.Down('2');
    rig.Down('2');
    EXPECT_EQ(rig.window.messages.back(), "Real HiSpeed: 3.0x (1:Down/2:Up)");
    // HiSpeed kept index 1 while Speed was being stepped, so one step up now reaches "1x".
    rig.Down('4'); // both held: "4" wins
    rig.Down('2');
    EXPECT_EQ(rig.window.messages.back(), "HiSpeed: 1x (1:Down/2:Up)");
}

// The whole message list is compared, so it also proves what stays silent: user play while
// disabled, and the record command, although that one is enabled here and answers true.
TEST(KeyCommands, BoxesAndRectShowTheirNewState) {
    KeyRig rig;
    rig.Down('5');
    rig.Down('6');
    rig.Down(vk::F8);
    rig.Down('5');
    rig.Down('8');
    rig.Down(vk::F7);
    rig.window.userPlayEnabled = false;
    rig.Down(vk::F7);
    rig.Down(vk::F7, kCtrl);
    EXPECT_EQ(rig.window.messages,
              (std::vector<std::string>{"BGA: On", "BG-VLine: On", "DEMO: On", "BGA: Off",
                                        "Rect: beside.zxr", "UserPlay: On"}));
}

// Each case sends one press and two repeats: a count of 3 means that all of them acted, 1 that the
// repeats were ignored.
TEST(KeyCommands, AutoRepeatActsAgainOnCommandsAndIsNoNewPressOfAPlayKey) {
    const struct {
        int key;
        size_t calls;
        size_t messages;
        size_t sounds;
    } cases[] = {
        {vk::F2, 3, 0, 0},    // a command, although bound
        {'5', 0, 3, 0},       // BGA on, off, on
        {'Z', 0, 0, 1},       // a play key
        {vk::Enter, 0, 0, 1}, // a play key that is a command with Alt
    };
    for (const auto& c : cases) {
        KeyRig rig;
        rig.Load("#WAV01 a.wav\r\n#00111:01\r\n", {"a.wav"});
        rig.session.lanes.LaneKeySound.fill(1);
        EXPECT_TRUE(rig.Down(c.key));
        EXPECT_TRUE(rig.Repeat(c.key)) << "taken, so that no control types it";
        rig.Repeat(c.key);
        EXPECT_EQ(rig.window.calls.size(), c.calls) << c.key;
        EXPECT_EQ(rig.window.messages.size(), c.messages) << c.key;
        EXPECT_EQ(rig.sound.starts.size(), c.sounds) << c.key;
    }
}

TEST(KeyCommands, HeldAndSameLaneKeysPressOnceUntilOneComesUp) {
    KeyRig rig;
    rig.Load("#WAV01 a.wav\r\n#00111:01\r\n", {"a.wav"});
    rig.session.lanes.LaneKeySound.fill(1);
    rig.Down('Z');
    rig.Down('S'); // the same lane's other key
    EXPECT_EQ(rig.sound.starts.size(), 1u);
    // Letting go of 'S' frees the lane although 'Z' has not come up, so the next press of 'Z'
    // sounds again.
    rig.Up('S');
    rig.Down('Z');
    EXPECT_EQ(rig.sound.starts.size(), 2u);
    EXPECT_TRUE(rig.keyboard.Held('Z'));
    ReleaseAllKeys(rig.context);
    EXPECT_FALSE(rig.keyboard.Held('Z'));
    // 'Z' no longer counts as held at this point, so it is the autoRepeat mark that keeps the key
    // silent; the plain press after it does sound.
    rig.Repeat('Z');
    EXPECT_EQ(rig.sound.starts.size(), 2u) << "a key still held after the window lost the keys";
    rig.Down('Z');
    EXPECT_EQ(rig.sound.starts.size(), 3u) << "nothing stays held after the window lost the keys";
}

} // namespace
} // namespace zeltra
