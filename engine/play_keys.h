#pragma once
// Play keys: a key bound to a lane sounds the lane, judges its pending note and is recorded.
// Command keys are the window's; what reaches here is a lane already.

#include "engine/play_session.h"

#include <optional>

namespace zeltra {

// A key of `lane` (note channel 11 to 29) went down. Held keys and a second key of the same
// lane do nothing until the lane's key comes up. `eventTick` is when the key went down (the
// tick counter's time, with its fraction), or now when it is not known: the lane's sound is
// due then, and the press is judged and recorded at the play's position at that moment.
void PressLane(PlaySession& s, int32_t lane, std::optional<double> eventTick = std::nullopt);
// The key of `lane` came up at `eventTick` (or now): a long note the lane holds is let go at
// the play's position at that moment, and the release is recorded.
void ReleaseLane(PlaySession& s, int32_t lane, std::optional<double> eventTick = std::nullopt);

} // namespace zeltra
