#pragma once
// The texts and colours of the song information: play style and judge rank names, the level as a
// row of stars, and the colours of a gradient printed one character at a time.

#include <cstdint>
#include <string>
#include <vector>

namespace zeltra {

// By the header's `Player`: "1 Player" (0 or 1), "2 Players", "Double", "Battle", else "Unknown".
std::string PlayerName(int16_t player);

// By the header's `Rank`: "VeryHard", "Hard", "Normal", "Easy", else "?????".
std::string RankName(int16_t rank);

// n black stars then (6 - n) white ones, in UTF-8; above 6 only the black ones, below 0 only the
// white ones.
std::string LevelStars(int16_t level);

// The colour value (red + 256 green + 65536 blue, each 0 to 255) of each of `count` characters
// printed from `from` towards `to`: the first is already one step away from `from`, the last is
// `to` exactly. Empty for a count of 0 or less.
std::vector<int32_t> GradientColors(int32_t count, int32_t from, int32_t to);

} // namespace zeltra
