#pragma once
// Play keys: a key bound to a lane sounds the lane, judges its pending note and is recorded.
// Command keys are the window's; what reaches here is a lane already.

#include "engine/play_session.h"

namespace zeltra {

// A key of `lane` (note channel 11 to 29) went down. Held keys and a second key of the same
// lane do nothing until the lane's key comes up.
void PressLane(PlaySession& s, int32_t lane);
void ReleaseLane(PlaySession& s, int32_t lane);

} // namespace zeltra
