#pragma once

#include "engine/play_session.h"

namespace zeltra {

// One step of play: read the clock, apply passed key-sound changes, replay recorded presses,
// fire every due object, bring the lanes' targets up to date (misses included), draw the frame.
void StepFrame(PlaySession& s);

} // namespace zeltra
