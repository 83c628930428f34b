#pragma once
// The chart's time line at play speed 1: when the play reaches each position, following every
// tempo change and stop of a sorted object list.

#include "chart/chart.h"

#include <optional>
#include <vector>

namespace zeltra {

class TempoMap {
public:
    // `objects` sorted by position; objects other than valid tempo changes and stops are
    // passed over. The play starts at position 0 with `startBpm`.
    TempoMap(const ChartObject* objects, int32_t count, double startBpm,
             const TimingDefinitions& definitions);

    // Milliseconds from position 0 to `position`, arriving there before any stop that stands
    // there; nothing when a tempo of 0 or less lies on the way.
    std::optional<double> TimeAt(double position) const;

private:
    // From `position` on (until the next segment) time runs at `tempo` from `timeMs`.
    struct Segment {
        double position;
        double timeMs;
        double tempo;
    };

    double TimeWithin(const Segment& segment, double position) const;

    std::vector<Segment> segments_;
};

} // namespace zeltra
