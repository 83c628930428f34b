#include "chart/tempo_map.h"

#include "chart/timing_definitions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zeltra {

namespace {

// One position unit lasts 1250 / tempo ms (48 units to a beat).
constexpr double kMsPerUnitAtOneBpm = 1250.0;

} // namespace

TempoMap::TempoMap(const ChartObject* objects, int32_t count, double startBpm,
                   const TimingDefinitions& definitions) {
    // Objects of a negative measure stand before position 0: the first segment reaches back.
    const double first = count > 0 ? std::min(objects[0].Position, 0.0) : 0.0;
    segments_.push_back({first, 0, startBpm});
    segments_.front().timeMs = TimeWithin({0, 0, startBpm}, first);

    for (int32_t k = 0; k < count; ++k) {
        const ChartObject& object = objects[k];
        if (!IsTimingChannel(object.Channel))
            continue;
        if (const auto tempo = TempoOf(object, definitions)) {
            const double at = TimeWithin(segments_.back(), object.Position);
            segments_.push_back({object.Position, at, *tempo});
        } else if (const auto units = StopUnitsOf(object, definitions); units && *units > 0) {
            const Segment last = segments_.back(); // a copy: the pushes below may move it
            const double arrival = TimeWithin(last, object.Position);
            const double hold = *units * kMsPerUnitAtOneBpm / last.tempo;
            segments_.push_back({object.Position, arrival, last.tempo});
            segments_.push_back({object.Position, arrival + hold, last.tempo});
        }
    }
}

double TempoMap::TimeWithin(const Segment& segment, double position) const {
    if (position == segment.position)
        return segment.timeMs;
    if (!(segment.tempo > 0))
        return std::numeric_limits<double>::quiet_NaN();
    return segment.timeMs + (position - segment.position) * kMsPerUnitAtOneBpm / segment.tempo;
}

std::optional<double> TempoMap::TimeAt(double position) const {
    // The last segment that starts before the position; a stop standing at the position
    // itself is still ahead.
    auto next = std::partition_point(segments_.begin(), segments_.end(),
                                     [&](const Segment& s) { return s.position < position; });
    const Segment& segment = next == segments_.begin() ? segments_.front() : *(next - 1);
    const double time = TimeWithin(segment, position);
    if (!std::isfinite(time))
        return std::nullopt;
    return time;
}

} // namespace zeltra
