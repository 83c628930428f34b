#pragma once
// How a new play joins the best kept for its chart and mode.

#include "scores/score_types.h"

#include <optional>

namespace zeltra {

// Each best on its own: the higher lamp, EX score, points and max combo, the fewest misses; the
// counts follow the best EX play (a tie keeps the earlier one). Every play counts; a play with
// a lamp of Clear or better counts as a clear.
BestScore MergePlay(const std::optional<BestScore>& before, const PlayFigures& play, int64_t now);

} // namespace zeltra
