#pragma once
// The play clock: tick counter to chart position at the effective tempo (chart tempo x play
// speed), tempo changes, play speed changes, seeks and the status text.

#include "engine/play_session.h"

#include <string>

namespace zeltra {

void ReadClock(PlaySession& s);
void ApplyTempoChange(PlaySession& s, int32_t chartTempo);
void SetPlaySpeed(PlaySession& s, float speed);
// `target` is a position, or a measure number that becomes its start position. False (after
// logging "Err: Range over") when the target lies outside the chart.
bool Seek(PlaySession& s, int32_t& target, bool byPosition);
void UpdateStatusText(PlaySession& s);

// "<60fps> 12/98 [1:05/2:30] "
std::string FormatStatusText(int32_t fps, int32_t measure, int32_t maxMeasure, int32_t elapsedMs,
                             int32_t lengthMs);

// Ticks since the play clock's zero (a wrapping difference).
inline int32_t TicksSince(int32_t now, int32_t then) {
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then));
}

} // namespace zeltra
