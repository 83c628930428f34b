/*
 * Carries out a batch of pad actions in the order given: presses and releases go to the session's
 * lanes with the tick each was stamped with, while commands call the window and take effect when
 * they are handled here.
 */
#include "app/pad_commands.h"

#include "engine/play_keys.h"

namespace zeltra {

namespace {

// The message appears only when StepList returns a text; step is 1 for up and -1 for down.
void StepHiSpeed(KeyCommandContext& c, int step) {
    if (const auto text = c.window.StepList(KeyList::HiSpeed, step))
        c.window.ShowMessage("HiSpeed: " + *text);
}

void Command(KeyCommandContext& c, PadCommand command) {
    KeyCommandWindow& w = c.window;
    switch (command) {
    case PadCommand::Play:
        w.Play();
        break;
    case PadCommand::Stop:
        w.Stop();
        break;
    case PadCommand::Next:
        w.Next();
        break;
    case PadCommand::Previous:
        w.Previous();
        break;
    case PadCommand::HiSpeedUp:
        StepHiSpeed(c, 1);
        break;
    case PadCommand::HiSpeedDown:
        StepHiSpeed(c, -1);
        break;
    case PadCommand::None:
        break;
    }
}

} // namespace

void ApplyPadActions(KeyCommandContext& c, const std::vector<PadAction>& actions) {
    for (const PadAction& a : actions) {
        switch (a.kind) {
        case PadAction::Kind::Press:
            PressLane(c.session, a.lane, a.tick);
            break;
        case PadAction::Kind::Release:
            ReleaseLane(c.session, a.lane, a.tick);
            break;
        case PadAction::Kind::Command:
            Command(c, a.command);
            break;
        }
    }
}

} // namespace zeltra
