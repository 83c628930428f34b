#pragma once
// Where each lane's key sound (what a press between notes plays) changes.

#include "chart/chart.h"

#include <vector>

namespace zeltra {

// One change wherever a lane's note carries another sound than the lane's note before, halfway
// between the two, in the order of the sorted `objects`. `invisible` holds invisible notes on
// their lane channels at exact positions, sorted by position: each counts as a note of its lane
// that comes after any visible note at the same position.
// `changes` is refilled (its storage kept, for the next load of a long chart).
void BuildKeySoundChanges(const std::vector<ChartObject>& objects,
                          const std::vector<ChartObject>& invisible,
                          std::vector<KeySoundChange>& changes);

} // namespace zeltra
