#include "chart/tempo_map.h"

#include "chart/chart.h"
#include "chart/timing_definitions.h"
#include "chart/units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zeltra {

namespace {

struct Run {
    double position;
    double timeMs;
    double tempo;
};

// The time at which a run at `tempo` from (`position`, `timeMs`) reaches `at`; not a number
// when the run never moves.
double TimeWithin(const Run& run, double at) {
    if (at == run.position)
        return run.timeMs;
    if (!(run.tempo > 0))
        return std::numeric_limits<double>::quiet_NaN();
    return run.timeMs + (at - run.position) / UnitsPerMsAt(run.tempo);
}

} // namespace

TempoMap::TempoMap() : segments_{{0, 0, kDefaultBpm, false}} {}

TempoMap::TempoMap(const ChartObject* objects, int32_t count, double startBpm,
                   const TimingDefinitions& definitions) {
    // Objects of a negative measure stand before position 0: the first segment reaches back.
    const double first = count > 0 ? std::min(objects[0].Position, 0.0) : 0.0;
    segments_.push_back({first, TimeWithin({0, 0, startBpm}, first), startBpm, false});

    for (int32_t k = 0; k < count; ++k) {
        const ChartObject& object = objects[k];
        if (!IsTimingChannel(object.Channel))
            continue;
        const Segment last = segments_.back(); // a copy: the pushes below may move it
        const double arrival =
            TimeWithin({last.position, last.timeMs, last.tempo}, object.Position);
        if (const auto tempo = TempoOf(object, definitions)) {
            segments_.push_back({object.Position, arrival, *tempo, false});
        } else if (const auto units = StopUnitsOf(object, definitions); units && *units > 0) {
            const double hold = *units / UnitsPerMsAt(last.tempo);
            segments_.push_back({object.Position, arrival, last.tempo, true});
            segments_.push_back({object.Position, arrival + hold, last.tempo, false});
        }
    }
}

const TempoMap::Segment& TempoMap::LastStartingBeforePosition(double position) const {
    // A stop standing at the position itself is still ahead.
    auto next = std::partition_point(segments_.begin(), segments_.end(),
                                     [&](const Segment& s) { return s.position < position; });
    return next == segments_.begin() ? segments_.front() : *(next - 1);
}

const TempoMap::Segment& TempoMap::LastStartingByTime(double timeMs) const {
    // Times only grow along the map; at one time the last segment is the one in force (a stop
    // after the tempo change at its position).
    auto next = std::partition_point(segments_.begin(), segments_.end(),
                                     [&](const Segment& s) { return s.timeMs <= timeMs; });
    return next == segments_.begin() ? segments_.front() : *(next - 1);
}

std::optional<double> TempoMap::TimeAt(double position) const {
    const Segment& segment = LastStartingBeforePosition(position);
    const double time = TimeWithin({segment.position, segment.timeMs, segment.tempo}, position);
    if (!std::isfinite(time))
        return std::nullopt;
    return time;
}

TempoMap::Place TempoMap::PlaceIn(const Segment& segment, double timeMs) {
    if (segment.held || !(segment.tempo > 0))
        return {segment.position, segment.tempo};
    return {segment.position + (timeMs - segment.timeMs) * UnitsPerMsAt(segment.tempo),
            segment.tempo};
}

TempoMap::Place TempoMap::At(double timeMs) const {
    return PlaceIn(LastStartingByTime(timeMs), timeMs);
}

TempoMap::Place TempoMap::At(double timeMs, size_t& hint) const {
    const size_t n = segments_.size();
    const auto holds = [&](size_t k) {
        return segments_[k].timeMs <= timeMs && (k + 1 == n || segments_[k + 1].timeMs > timeMs);
    };
    if (!(hint < n && holds(hint))) {
        if (hint + 1 < n && holds(hint + 1))
            ++hint;
        else
            hint = static_cast<size_t>(&LastStartingByTime(timeMs) - segments_.data());
    }
    return PlaceIn(segments_[hint], timeMs);
}

double TempoMap::PositionAt(double timeMs) const {
    return At(timeMs).position;
}

double TempoMap::TempoAt(double timeMs) const {
    return LastStartingByTime(timeMs).tempo;
}

double TempoMap::TempoBefore(double position) const {
    return LastStartingBeforePosition(position).tempo;
}

} // namespace zeltra
