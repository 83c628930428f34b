#include "engine/judge_windows.h"

#include "engine/judgement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zeltra {

namespace {

// RANK 0 to 3, the windows players of open BMS players know.
constexpr MsWindows kMsWindows[] = {
    {5, 15, 37.5, 55, 70},
    {10, 30, 75, 110, 140},
    {15, 45, 112.5, 165, 210},
    {20, 60, 150, 220, 280},
};

int Sign(double value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

} // namespace

PressDistance PressDistanceOf(const ChartObject& note, double position) {
    return {DistanceOf(note, position), Sign(position - note.Position)};
}

MsWindows MsWindowsOf(const Chart& chart) {
    const int32_t rank = chart.header.Rank;
    if (!chart.RankWritten || rank < 0 || rank > 3)
        return kMsWindows[3];
    return kMsWindows[rank];
}

int32_t DistanceForErrorMs(const MsWindows& w, double errorMs) {
    const double off = std::fabs(errorMs);
    if (!(off == off))
        return kMissDistance;
    const double bad = errorMs < 0 ? w.BadEarly : w.BadLate;
    const struct {
        double from, to;
        int32_t first, next; // the classic window [first, next)
    } rows[] = {{0, w.FGreat, 0, 3},
                {w.FGreat, w.Great, 3, 6},
                {w.Great, w.Good, 6, 12},
                {w.Good, bad, 12, 24}};
    for (const auto& row : rows) {
        if (off < row.to) {
            const double along = (off - row.from) / (row.to - row.from) * (row.next - row.first);
            return row.first + std::min(row.next - row.first - 1, static_cast<int32_t>(along));
        }
    }
    const double past = (off - bad) / (bad - w.Good) * 12;
    return static_cast<int32_t>(std::min<double>(kMissDistance, 24 + std::floor(past)));
}

double LatenessInMs(const PlaySession& s, double notePosition, const PlayMoment& at) {
    // The ms the player lives: the time line's at the play speed.
    const double speed = s.options.RealHiSpeed > 0 ? s.options.RealHiSpeed : 1.0;
    const auto noteMs = s.chart.Timeline.TimeAt(notePosition);
    // A note that no tempo reaches never falls due.
    if (!noteMs)
        return -std::numeric_limits<double>::infinity();
    return (at.mapMs - *noteMs) / speed;
}

PressDistance PressDistanceAt(const PlaySession& s, const ChartObject& note, const PlayMoment& at) {
    if (!s.options.JudgeInMs)
        return PressDistanceOf(note, at.position);
    const double errorMs = LatenessOf(s, note.Position, at);
    return {DistanceForErrorMs(MsWindowsOf(s.chart), errorMs), Sign(errorMs)};
}

JudgeLimits JudgeLimitsOf(const PlaySession& s) {
    if (!s.options.JudgeInMs)
        return kClassicLimits;
    const MsWindows w = MsWindowsOf(s.chart);
    // As in units the reach lies past the miss line, so that a note whose lane waited on the
    // one before it (or a frame that came late) still becomes a target and is missed in turn.
    return {w.BadLate, w.BadEarly, 2 * w.BadLate, w.Good, w.BadLate};
}

} // namespace zeltra
