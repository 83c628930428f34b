/*
 * Routes a key-down first to the combinations with modifiers, then to the command keys, and last
 * to the key table's lanes; a key-up concerns only the lanes. Both keep KeyState current, which
 * StepDigitList reads to see which digit is held and ReleaseAllKeys walks to let go of what is
 * still down. Commands are matched first, so they win over a lane mapped to the same key.
 */
#include "engine/key_commands.h"

#include "engine/play_keys.h"

namespace zeltra {

namespace {

std::string OnOff(bool on) {
    return on ? "On" : "Off";
}

const char* ListCaption(KeyList list) {
    switch (list) {
    case KeyList::HiSpeed:
        return "HiSpeed: ";
    case KeyList::Speed:
        return "Real HiSpeed: ";
    case KeyList::Sleep:
        return "Sleep: ";
    }
    return "";
}

// "1" and "2" step a list; which one depends on the digit held with them.
void StepDigitList(KeyCommandContext& c, int step) {
    // Sleep is the list when neither 3 nor 4 is held; with both held, 4 wins.
    KeyList list = KeyList::Sleep;
    int direction = step;
    if (c.keyboard.Held(vk::Digit(4))) {
        list = KeyList::HiSpeed;
    } else if (c.keyboard.Held(vk::Digit(3))) {
        // The speed list runs from fastest to slowest: "1" goes down it, "2" up.
        list = KeyList::Speed;
        direction = -step;
    }
    // At the end of a list StepList gives nothing, and no new message is shown.
    if (const auto text = c.window.StepList(list, direction))
        c.window.ShowMessage(ListCaption(list) + *text + " (1:Down/2:Up)");
}

void ShowListText(KeyCommandContext& c, KeyList list) {
    c.window.ShowMessage(ListCaption(list) + c.window.ListText(list) + " (1:Down/2:Up)");
}

// Holding a play key is one press, whatever the keyboard repeats.
bool PlayKey(KeyCommandContext& c, const KeyDownEvent& event) {
    const int16_t lane = LaneOfKey(c.keys, event.key);
    if (lane == 0)
        return false;
    if (!event.autoRepeat)
        PressLane(c.session, lane, event.eventTick);
    // A repeat counts as taken too, although it presses nothing, so it goes no further.
    return true;
}

} // namespace

bool KeyDown(KeyCommandContext& c, const KeyDownEvent& event) {
    const int key = event.key;
    const int modifiers = event.modifiers;
    // Set before any command runs, so that 4 is already known as held when 1 arrives. A key
    // outside the array is not recorded but can still reach the key table.
    if (key >= 0 && key < 256)
        c.keyboard.KeyState[static_cast<size_t>(key)] = true;
    KeyCommandWindow& w = c.window;
    if (key == vk::Enter && modifiers == kAlt) {
        w.SetFullScreen(!w.FullScreen());
        return true;
    }
    // Modifiers are compared exactly: Ctrl+Tab is 2 and Ctrl+Shift+Tab is 3, so they cannot be
    // confused, and Shift+Tab matches neither and goes on to the key table.
    if (key == vk::Tab && modifiers == kCtrl) {
        w.StepSettingsPage(1);
        return true;
    }
    if (key == vk::Tab && modifiers == (kCtrl | kShift)) {
        w.StepSettingsPage(-1);
        return true;
    }
    switch (key) {
    case vk::F1:
        w.Previous();
        return true;
    case vk::F2:
        w.Play();
        return true;
    case vk::F3:
        w.Stop();
        return true;
    case vk::F4:
        w.Next();
        return true;
    case vk::F5:
        w.Reload();
        return true;
    case vk::F7:
        // Only Ctrl alone selects the record box, which shows no message here. F7 is taken even
        // when the box it addresses is disabled.
        if (modifiers == kCtrl) {
            w.ToggleUserRecord();
        } else if (const auto on = w.ToggleUserPlay()) {
            w.ShowMessage("UserPlay: " + OnOff(*on));
        }
        return true;
    case vk::F9:
        w.Open();
        return true;
    case vk::Digit(1):
        StepDigitList(c, -1);
        return true;
    case vk::Digit(2):
        StepDigitList(c, 1);
        return true;
    case vk::Digit(3):
        ShowListText(c, KeyList::Speed);
        return true;
    case vk::Digit(4):
        ShowListText(c, KeyList::HiSpeed);
        return true;
    case vk::Digit(5):
        w.ShowMessage("BGA: " + OnOff(w.ToggleBox(KeyBox::ShowBGA)));
        return true;
    case vk::Digit(6):
        w.ShowMessage("BG-VLine: " + OnOff(w.ToggleBox(KeyBox::ShowVLine)));
        return true;
    case vk::F8:
        w.ShowMessage("DEMO: " + OnOff(w.ToggleBox(KeyBox::DEMO)));
        return true;
    case vk::Digit(8):
        if (const auto rect = w.NextRect())
            w.ShowMessage("Rect: " + *rect);
        return true;
    default:
        return PlayKey(c, event);
    }
}

void KeyUp(KeyCommandContext& c, int key, std::optional<double> eventTick) {
    if (key >= 0 && key < 256)
        c.keyboard.KeyState[static_cast<size_t>(key)] = false;
    const int16_t lane = LaneOfKey(c.keys, key);
    if (lane != 0)
        ReleaseLane(c.session, lane, eventTick);
}

void ReleaseAllKeys(KeyCommandContext& c) {
    // KeyUp clears each flag as it goes, so a second call finds nothing to release. These releases
    // carry no event tick.
    for (int key = 0; key < 256; ++key)
        if (c.keyboard.KeyState[static_cast<size_t>(key)])
            KeyUp(c, key);
}

} // namespace zeltra
