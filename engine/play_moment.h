#pragma once
// A moment of the play on the chart's time line: where the play stood, and when (the time
// line's milliseconds, at play speed 1). During a stop the position holds while the time runs
// on, so the judge in ms asks the time and the classic judge the position.

#include "chart/chart.h"

#include <limits>

namespace zeltra {

struct PlayMoment {
    double position = 0;
    double mapMs = 0;
};

// The moment the play arrives at `position` (before any stop there); no time (not a number)
// when no tempo takes it there.
inline PlayMoment MomentAtPosition(const Chart& chart, double position) {
    return {position,
            chart.Timeline.TimeAt(position).value_or(std::numeric_limits<double>::quiet_NaN())};
}

} // namespace zeltra
