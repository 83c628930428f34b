#pragma once
// The results of a scored play: the score log's lines and the debug log's result lines.

#include "engine/play_session.h"

#include <optional>
#include <string>
#include <vector>

namespace zeltra {

// Binds the options to the chart, in upper-case hexadecimal. Nothing when out of range.
std::optional<int32_t> OptionCheckValue(const Chart& chart, const PlayOptions& options);
// Binds a player's result to the chart, in decimal. Nothing when out of range.
std::optional<int32_t> PlayerCheckValue(const Chart& chart, const PlayerScore& score,
                                        size_t player);

std::vector<std::string> ScoreLogLines(const PlaySession& s);
std::vector<std::string> ResultLogLines(const PlaySession& s);
// The status line after a scored play: "J-Pts: " + both players' J-Pts + "pts", then both
// players' early and late counts ("  FAST 3 SLOW 5") when there were any.
std::string ResultStatusText(const PlaySession& s);
// The chart's caption with each playing player's judgement counts after it.
std::string ResultCaptionText(const PlaySession& s);
std::string PlayCaptionText(const ChartSummary& header);

// Shortest decimal form of a 32-bit float (at most 7 significant digits).
std::string SingleText(float value);
// One decimal: "123.0".
std::string OneDecimal(double value);

} // namespace zeltra
