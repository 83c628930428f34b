#pragma once
// The calibration: a built-in click chart (120 BPM, 32 beats) whose clicks, or a bar's
// flashes, the player presses a play key on. Each press is fed with its own time; its error is
// its distance from the nearest click, from the fifth click on (the first four let the player
// find the beat). The median of the errors, their spread and the proposed offset follow.
// Plain C++: the window side feeds the events and shows the result.
//
// Times are milliseconds on one clock, the tick counter's: a cue's time is the play's start
// plus the click chart's time line at the cue's position.

#include "chart/tempo_map.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zeltra {

inline constexpr double kCalibrationBpm = 120;
inline constexpr int kCalibrationBeats = 32;
// Clicks the player has to find the beat; their presses do not count.
inline constexpr int kCalibrationWarmUp = 4;
// The click chart's first click: one measure of silence to get ready.
inline constexpr double kCalibrationFirstPosition = 192;

// The click chart's cue positions, one a beat, and its time line.
std::vector<double> CalibrationCuePositions();
TempoMap CalibrationTimeline();

struct CalibrationResult {
    int32_t presses = 0; // the errors counted
    double medianMs = 0; // positive: late
    // The median distance of the errors from their median: one wild press moves it little.
    double spreadMs = 0;
};

class Calibration {
public:
    // `cueMs`: each cue's time, in order.
    explicit Calibration(std::vector<double> cueMs);
    // Cues at `startMs` plus the click chart's time line at each cue position.
    static Calibration ForClickChart(double startMs);

    // A press at `pressMs`. One more than half a beat from every cue (a stray key), a second
    // one for the same cue, or one for a warm-up cue is not counted.
    void Press(double pressMs);
    const std::vector<double>& CueTimes() const { return cueMs_; }
    // When the run is over: half a beat after the last cue.
    double EndMs() const;
    // Nothing until a press counts.
    std::optional<CalibrationResult> Result() const;

private:
    std::vector<double> cueMs_;
    std::vector<bool> pressed_;
    std::vector<double> errors_;
};

// The judge offset that makes the median press judged on time: a player who is late by the
// median presses as if that much earlier. Within -300 to 300.
int32_t ProposedJudgeOffset(const CalibrationResult& sound);
// The visual offset for a run on the flashing bar: the notes reach the judge line when the
// player, seeing them, presses (their median error against the flash as drawn) as the judge
// offset `judgeOffsetMs` expects. Within -300 to 300.
int32_t ProposedVisualOffset(const CalibrationResult& sight, int32_t judgeOffsetMs);

} // namespace zeltra
