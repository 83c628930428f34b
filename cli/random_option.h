#pragma once
// "--random K|max": charts with random branches load the same way every time.

#include "chart/random_branches.h"

#include <optional>
#include <string>

namespace zeltra::cli {

// "max" (every draw gives its highest number) or a whole number K of at least 1 (every draw
// gives the smaller of K and its highest number); nothing for anything else, after printing
// why.
std::optional<RandomChoice> ParseRandomOption(const std::string& value);

} // namespace zeltra::cli
