#pragma once
// The chart's time line at play speed 1: when the play reaches each position and where it
// stands at each time, following every tempo change and stop of a sorted object list. The
// clock, due times, seeks, late sounds, the judge and both length walks read this one map.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zeltra {

struct ChartObject;
struct TimingDefinitions;

// The tempo a chart without a usable #BPM plays at.
inline constexpr double kDefaultBpm = 130;

class TempoMap {
public:
    // A chart without objects: kDefaultBpm from position 0 on.
    TempoMap();
    // `objects` sorted by position; objects other than valid tempo changes and stops are
    // passed over. The play starts at position 0 with `startBpm`.
    TempoMap(const ChartObject* objects, int32_t count, double startBpm,
             const TimingDefinitions& definitions);

    // Milliseconds from position 0 to `position`, arriving there before any stop that stands
    // there; nothing when a tempo of 0 or less lies on the way.
    std::optional<double> TimeAt(double position) const;
    // Where the play stands `timeMs` after position 0, and the chart tempo in force there.
    struct Place {
        double position;
        double tempo;
    };
    Place At(double timeMs) const;
    // The same for a caller that asks again and again, a little later each time (the clock):
    // `hint` keeps the segment found last, so a play moving forward finds its place at once.
    Place At(double timeMs, size_t& hint) const;
    // Where the play stands `timeMs` after position 0: held at a stop for its length, and on
    // before the first object and after the last at the tempo in force there.
    double PositionAt(double timeMs) const;
    // The chart tempo (BPM) in force `timeMs` after position 0; during a stop, the tempo the
    // stop holds at.
    double TempoAt(double timeMs) const;
    // The chart tempo in force just before `position`: the one a play that arrives there runs at.
    double TempoBefore(double position) const;

private:
    // From `position` on (until the next segment) time runs at `tempo` from `timeMs`; a held
    // segment (a stop) keeps the position while its time passes.
    struct Segment {
        double position;
        double timeMs;
        double tempo;
        bool held;
    };

    const Segment& LastStartingBeforePosition(double position) const;
    const Segment& LastStartingByTime(double timeMs) const;
    static Place PlaceIn(const Segment& segment, double timeMs);

    std::vector<Segment> segments_;
};

} // namespace zeltra
