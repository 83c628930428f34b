#pragma once
// How far a press stands from its note, and the lines the pending notes and long notes are
// decided by, in either measure of the judge:
// - classic: position units, so the windows narrow in time as the tempo rises;
// - in ms (PlayOptions::JudgeInMs): real milliseconds at the play speed between the press's and
//   the note's moments on the time line (stops included), with windows by #RANK alone.
// An error in ms is mapped onto the classic distance scale, each ms window onto its classic
// one, so the kinds, the J-Pts, the gauge and the long notes' rules stay those of the units.

#include "engine/play_moment.h"
#include "engine/play_session.h"

namespace zeltra {

// Where a press (or release) stood against its note: the distance the windows and the J-Pts
// take, and whether it came early (-1), late (1) or right on the note (0).
struct PressDistance {
    int32_t distance = 0;
    int32_t timing = 0;
};
// A press when the play stood at `position`, in position units.
PressDistance PressDistanceOf(const ChartObject& note, double position);

// The ms windows of a #RANK: below each bound the kind holds; Bad has an early and a late one.
struct MsWindows {
    double FGreat;
    double Great;
    double Good;
    double BadEarly;
    double BadLate;
};
// RANK 0 to 3; any other, and a chart without #RANK, take RANK 3's.
MsWindows MsWindowsOf(const Chart& chart);
// The classic distance an error of `errorMs` (negative: early) stands for: within each window
// the error runs linearly over its classic window (fGreat 0-2, Great 3-5, Good 6-11, Bad
// 12-23), past Bad on at the Bad window's pace up to the miss's 48.
int32_t DistanceForErrorMs(const MsWindows& windows, double errorMs);

// How late `at` is for a note at `notePosition` (negative: early), in the judge's measure.
double LatenessInMs(const PlaySession& s, double notePosition, const PlayMoment& at);
// Inline: the play step asks it of every note it scans.
inline double LatenessOf(const PlaySession& s, double notePosition, const PlayMoment& at) {
    return s.options.JudgeInMs ? LatenessInMs(s, notePosition, at) : at.position - notePosition;
}
PressDistance PressDistanceAt(const PlaySession& s, const ChartObject& note, const PlayMoment& at);

// The lines, in the judge's measure (late positive): a pending note this late is a miss; a
// note between ReachEarly early and ReachLate late can become its lane's target (and past
// ReachLate it never can); an LN let go LnEarlyRelease or more before its end breaks; a CN
// end held CnHeldTooLong past it is a Poor.
struct JudgeLimits {
    double MissLate;
    double ReachEarly;
    double ReachLate;
    double LnEarlyRelease;
    double CnHeldTooLong;
};
// The classic limits, in units: a miss 18 behind, in reach 40 either side, an LN released 12
// or more early breaks, a CN end held 24 past is a Poor.
inline constexpr JudgeLimits kClassicLimits{18, 40, 40, 12, 24};
JudgeLimits JudgeLimitsOf(const PlaySession& s);

} // namespace zeltra
