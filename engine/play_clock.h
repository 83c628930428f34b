#pragma once
// The play clock: tick counter to chart position at the effective tempo (chart tempo x play
// speed) on the chart's time line, play speed changes, seeks, due times and the status text.

#include "engine/play_moment.h"
#include "engine/play_session.h"

#include <string>

namespace zeltra {

// Reads the tick counter into ElapsedMs, and CurrentPosition and the tempo in force from the
// chart's time line.
void ReadClock(PlaySession& s);
// Where the play stood (or will stand) at `tick` (the tick counter's time with its fraction),
// from the time line: the position a key press at that moment is judged at.
double PositionAtTick(const PlaySession& s, double tick);
// The same as moments: where and when on the time line.
PlayMoment MomentAtTick(const PlaySession& s, double tick);
PlayMoment MomentAfter(const PlaySession& s, int32_t elapsedMs, size_t& hint);
// The latest reading of the clock as a moment.
PlayMoment CurrentMoment(const PlaySession& s);
// The tempo change at `index` fired: the observer hears of it, once (a seek passes those
// before its target). The time line already plays it.
void ApplyTimingObject(PlaySession& s, int32_t index);
// Keeps the chart tempo in force and the position, and plays on at `speed`.
void SetPlaySpeed(PlaySession& s, float speed);
// `target` is a position, or a measure number that becomes its start position. False (after
// logging "Err: Range over") when the target lies outside the chart. The play lands after
// every tempo change and stop before the target.
bool Seek(PlaySession& s, double& target, bool byPosition);
void UpdateStatusText(PlaySession& s);

// Whether a sound whose object stands at `position` is still worth starting: the play reached
// it less than one beat of the chart's starting tempo ago. Objects of the current tempo
// segment only (those the frame step fires).
bool SoundInTime(const PlaySession& s, double position);

// A start due longer ago than this is due this long ago: it sounds at once all the same, and
// tick arithmetic stays far from wrapping.
inline constexpr double kMaxDueLagMs = 1000;

// The tick time, with its fraction, at which the play reached `position` on the tempo map: the
// due time of a start for an object the frame step fires now. Never after the latest reading,
// nor more than kMaxDueLagMs before it.
double DueTick(const PlaySession& s, double position);
// The tick of the latest reading of the clock.
double ReadingTick(const PlaySession& s);
// `lagMs` (how long before the latest reading a start fell due) kept within [-kMaxDueLagMs, 0].
double ClampedLag(double lagMs);

// "<60fps> 12/98 [1:05/2:30] "
std::string FormatStatusText(int32_t fps, int32_t measure, int32_t maxMeasure, int32_t elapsedMs,
                             int32_t lengthMs);

// Ticks since the play clock's zero (a wrapping difference).
inline int32_t TicksSince(int32_t now, int32_t then) {
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then));
}

} // namespace zeltra
