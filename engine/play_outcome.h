#pragma once
// What a play the user played comes to at its end: the figures summed over the sides played,
// the mode that makes plays comparable, the chart's identity, the gauge graph and the header.

#include "engine/play_session.h"
#include "scores/score_types.h"

#include <array>

namespace zeltra {

struct PlayOutcome {
    ChartIdentity chart;
    PlayMode mode;
    PlayFigures figures;
    ChartSummary header;
    // Per player; only the players in mode.sides played.
    std::array<std::array<float, kGaugeGraphPoints>, 2> gauge{};
};

// The score records a play adds up: player 1 alone for #PLAYER 1 and 3, both for 2 and 4.
inline constexpr int32_t kSidePlayer1 = 1;
inline constexpr int32_t kSidePlayer2 = 2;
int32_t SidesPlayed(const ChartSummary& header);
inline bool PlayedSide(int32_t sides, size_t player) {
    return (sides & (1 << player)) != 0;
}

// The notes of each player's record that a play in `longNoteMode` judges: not channels 17 and
// 27; in CN and HCN each long note's end as well.
std::array<int32_t, 2> JudgeableNotes(const Chart& chart, int32_t longNoteMode);

// The gauge a play must end at, or above, to clear.
inline constexpr float kClearGauge = 80;

PlayMode PlayModeOf(const PlaySession& s);
PlayFigures PlayFiguresOf(const PlaySession& s);
PlayOutcome PlayOutcomeOf(const PlaySession& s);

} // namespace zeltra
