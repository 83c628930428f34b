#pragma once
// What a pad's actions do in the window: lanes through the play keys' own paths, at the time
// the reader stamped them; commands as their keys do.

#include "engine/key_commands.h"
#include "input/pad_router.h"

#include <vector>

namespace zeltra {

void ApplyPadActions(KeyCommandContext& c, const std::vector<PadAction>& actions);

} // namespace zeltra
