#include "render/drawn_position.h"

#include <algorithm>
#include <cmath>

namespace zeltra {

double DrawnPosition(const PlaySession& s) {
    const PlayClock& clock = s.clock;
    const int32_t offsetMs = VisualOffsetOf(s.options);
    if (offsetMs == 0)
        return clock.CurrentPosition;
    const TempoMap& line = s.chart.Timeline;
    const double speed = s.options.RealHiSpeed;
    // The clock's own reading while it stands where the play stands (in a stop the position
    // holds while the time runs on); else the arrival at the position: a seek, or a redraw that
    // placed the play without reading the clock.
    double now = clock.ElapsedMs * speed + clock.MapOffsetMs;
    if (!(std::fabs(line.PositionAt(now) - clock.CurrentPosition) < 1e-6)) {
        const auto arrival = line.TimeAt(clock.CurrentPosition);
        if (!arrival)
            return clock.CurrentPosition; // no tempo takes the play there
        now = *arrival;
    }
    return line.PositionAt(now - offsetMs * speed);
}

int32_t ScanStartAt(const Chart& chart, double position) {
    const auto next = std::partition_point(
        chart.Objects.begin(), chart.Objects.end(),
        [&](const ChartObject& object) { return object.Position <= position; });
    return std::max(static_cast<int32_t>(next - chart.Objects.begin()) - 20, 0);
}

} // namespace zeltra
