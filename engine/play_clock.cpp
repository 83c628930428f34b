/*
 * Converts between the tick counter, the time line's milliseconds and chart positions. Elapsed
 * time counts from AnchorTick; map time is elapsed time multiplied by the play speed plus
 * MapOffsetMs, and the Timeline turns that into a position. ReadClock takes a reading, and the
 * other conversions work from it or from a time they are given. Seek and SetPlaySpeed rebase the
 * clock, and must keep anchor, offset and speed consistent, since the conversions depend on all
 * three.
 */
#include "engine/play_clock.h"

#include "chart/numbers.h"
#include "chart/starting_tempo.h"
#include "chart/timing_definitions.h"
#include "chart/units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace zeltra {

namespace {

// Tempo and both rates include the play speed, while ChartTempo does not: 150 at speed 1.5 gives a
// Tempo of 225. SetPlaySpeed relies on ChartTempo to rescale without compounding.
void SetTempo(PlayClock& clock, double chartTempo, double speed) {
    clock.ChartTempo = chartTempo;
    clock.Tempo = chartTempo * speed;
    clock.UnitsPerMs = UnitsPerMsAt(clock.Tempo);
    clock.UnitsPerSecond = clock.UnitsPerMs * 1000.0;
}

double Speed(const PlaySession& s) {
    return s.options.RealHiSpeed;
}

// The time line's time after `elapsedMs` of the play at its current speed.
double MapTimeAfter(const PlaySession& s, double elapsedMs) {
    return elapsedMs * Speed(s) + s.clock.MapOffsetMs;
}

// When (ms after AnchorTick, at the current speed) the play reaches `position`; not a number
// when no tempo takes it there.
double ArrivalMs(const PlaySession& s, double position) {
    const auto at = s.chart.Timeline.TimeAt(position);
    if (!at)
        return std::numeric_limits<double>::quiet_NaN();
    // The inverse of MapTimeAfter: map time 3500 with offset 500 at speed 1.5 is 3000 / 1.5 = 2000
    // ms.
    return (*at - s.clock.MapOffsetMs) / Speed(s);
}

} // namespace

void PlaySession::ResetForChartLoad() {
    clock.MapOffsetMs = 0;
    clock.BasePosition = 0;
    clock.TimingApplied = 0;
    record.RecordCount = 0;
}

void PlaySession::InitPlayTempo(double chartTempo, double speed) {
    SetTempo(clock, chartTempo, speed);
}

void ReadClock(PlaySession& s) {
    PlayClock& clock = s.clock;
    clock.ElapsedMs = TicksSince(s.ports.ticks.Ticks(), clock.AnchorTick);
    const TempoMap::Place place =
        s.chart.Timeline.At(MapTimeAfter(s, clock.ElapsedMs), clock.TimelineHint);
    clock.CurrentPosition = place.position;
    SetTempo(clock, place.tempo, Speed(s));
    // Chosen so that BasePosition + ElapsedMs * UnitsPerMs gives CurrentPosition at the tempo now
    // in force.
    clock.BasePosition = clock.CurrentPosition - clock.ElapsedMs * clock.UnitsPerMs;

    const int32_t now = s.ports.ticks.Ticks();
    if (TicksSince(now, clock.LastFpsTick) > 1000) {
        clock.LastFpsTick = now;
        clock.Fps = clock.FrameCount;
        clock.FrameCount = 0;
        UpdateStatusText(s);
    }
    ++clock.FrameCount;
}

double PositionAtTick(const PlaySession& s, double tick) {
    const double elapsed = TickDistance(tick, s.clock.AnchorTick);
    return s.chart.Timeline.PositionAt(MapTimeAfter(s, elapsed));
}

PlayMoment MomentAtTick(const PlaySession& s, double tick) {
    const double mapMs = MapTimeAfter(s, TickDistance(tick, s.clock.AnchorTick));
    return {s.chart.Timeline.PositionAt(mapMs), mapMs};
}

PlayMoment MomentAfter(const PlaySession& s, int32_t elapsedMs, size_t& hint) {
    const double mapMs = MapTimeAfter(s, elapsedMs);
    return {s.chart.Timeline.At(mapMs, hint).position, mapMs};
}

PlayMoment CurrentMoment(const PlaySession& s) {
    return {s.clock.CurrentPosition, MapTimeAfter(s, s.clock.ElapsedMs)};
}

// Moves the reading's tick back by how late the step is: an arrival at 2000 ms seen at 2005 is due
// 5 ms before the reading. A future arrival is clamped to the reading itself.
double DueTick(const PlaySession& s, double position) {
    // Stops come last at their position: what stands there fires before the stop holds the
    // play, so the arrival is its time.
    return ReadingTick(s) + ClampedLag(ArrivalMs(s, position) - s.clock.ElapsedMs);
}

// Added as unsigned so that the tick counter can wrap without signed overflow.
double ReadingTick(const PlaySession& s) {
    return static_cast<int32_t>(static_cast<uint32_t>(s.clock.AnchorTick) +
                                static_cast<uint32_t>(s.clock.ElapsedMs));
}

double ClampedLag(double lagMs) {
    // Not a number only for a position that no tempo reaches: due now.
    if (!(lagMs == lagMs))
        return 0;
    return std::clamp(lagMs, -kMaxDueLagMs, 0.0);
}

// Only tells the observer; the clock's own tempo comes from ReadClock. TimingApplied moves past
// the object whether or not it carries a tempo, so none is handled twice.
void ApplyTimingObject(PlaySession& s, int32_t index) {
    PlayClock& clock = s.clock;
    if (index < clock.TimingApplied || index >= s.chart.ObjectCount())
        return;
    clock.TimingApplied = index + 1;
    const ChartObject& object = s.chart.Objects[index];
    const auto tempo = TempoOf(object, s.chart.Timing);
    if (!tempo || !s.ports.observer)
        return;
    const double at = ArrivalMs(s, object.Position);
    if (at == at)
        s.ports.observer->OnTempoChange(clock.AnchorTick + ToWhole32Clamped(at), *tempo * Speed(s));
}

void SetPlaySpeed(PlaySession& s, float speed) {
    // A speed of 0 (or one that is no speed at all) changes nothing.
    if (!(speed > 0) || !std::isfinite(speed))
        return;
    PlayClock& clock = s.clock;
    // Rebased where the last reading stood; the chart's own tempo stays in force.
    const double mapMs = MapTimeAfter(s, clock.ElapsedMs);
    // MapTimeAfter reads this option, so the old map time has to be taken before it changes.
    s.options.RealHiSpeed = speed;
    // Keeps the play where it is: at 4000 ms elapsed, going from speed 1 with offset 0 to speed 2
    // gives 4000 - 8000 = -4000, and 4000 * 2 - 4000 is again 4000.
    clock.MapOffsetMs = mapMs - clock.ElapsedMs * Speed(s);
    SetTempo(clock, clock.ChartTempo, speed);
    clock.BasePosition = clock.CurrentPosition - clock.ElapsedMs * clock.UnitsPerMs;
    for (int slot = 0; slot < s.chart.SlotCount; ++slot) {
        const WavSlot& wav = s.chart.Wav[static_cast<size_t>(slot)];
        // Scales the slot's stored frequency, so repeated speed changes do not compound.
        if (wav.Buffer)
            s.ports.sound.SetSoundFrequency(slot, ToWhole32Clamped(wav.Frequency * double(speed)));
    }
}

// The target is a position or a measure number, as byPosition says; a measure that is found is
// replaced by its separator's position, which the caller gets back.
bool Seek(PlaySession& s, double& target, bool byPosition) {
    PlayClock& clock = s.clock;
    const Chart& chart = s.chart;
    clock.BgaBase = -1;
    clock.BgaLayer = -1;

    const double last =
        chart.ObjectCount() > 0 ? chart.Objects[chart.ObjectCount() - 1].Position : 0;
    const double limit = byPosition ? last : chart.MaxMeasure;
    // Written as a negation so that a target that is not a number is refused as well.
    if (!(target >= 0 && target <= limit)) {
        s.ports.log.WriteLog("Err: Range over");
        return false;
    }

    clock.NextKeySoundChange = 0;
    clock.NextObject = 0;
    clock.MapOffsetMs = 0;
    clock.BgaPoor = 0;
    clock.PoorShowing = false;

    int32_t i = 0;
    for (; i < chart.ObjectCount(); ++i) {
        const ChartObject& object = chart.Objects[i];
        if (byPosition ? object.Position >= target
                       : object.Channel == kChannelSeparator && object.Measure == target)
            break;
    }
    // Every tempo change and stop before the target is behind the play.
    clock.TimingApplied = i;
    if (!byPosition && i < chart.ObjectCount())
        target = chart.Objects[i].Position;
    if (i > 0)
        clock.NextObject = i - 1;

    SetTempo(clock, chart.Timeline.TempoBefore(target), Speed(s));
    const double arrival = ArrivalMs(s, target);
    if (arrival == arrival) {
        // Places the anchor so that the present tick reads as the arrival: at tick 10000 with an
        // arrival of 3000 ms it becomes 7000.
        clock.AnchorTick = TicksSince(s.ports.ticks.Ticks(), ToWhole32Clamped(arrival));
        clock.BasePosition = target - arrival * clock.UnitsPerMs;
    }
    clock.CurrentPosition = target;
    clock.ElapsedMs = TicksSince(s.ports.ticks.Ticks(), clock.AnchorTick);
    UpdateStatusText(s);
    return true;
}

// The allowance is fixed by the starting tempo and the play speed, not by the tempo at the
// position. An arrival that cannot be computed counts as in time.
bool SoundInTime(const PlaySession& s, double position) {
    const PlayClock& clock = s.clock;
    const double beatMs =
        kLateLimitUnits * kMsPerUnitAtOneBpm / (StartingTempo(s.chart.header) * Speed(s));
    const double arrival = ArrivalMs(s, position);
    if (!(beatMs > 0) || !(arrival == arrival))
        return true;
    return clock.ElapsedMs - arrival < beatMs;
}

namespace {

// Milliseconds are cut down to whole seconds: 125000 shows as 2:05.
int FormatStatusInto(char* text, size_t size, int32_t fps, int32_t measure, int32_t maxMeasure,
                     int32_t elapsedMs, int32_t lengthMs) {
    return std::snprintf(text, size, "<%dfps> %d/%d [%d:%02d/%d:%02d] ", fps, measure, maxMeasure,
                         elapsedMs / 60000, (elapsedMs % 60000) / 1000, lengthMs / 60000,
                         (lengthMs % 60000) / 1000);
}

} // namespace

std::string FormatStatusText(int32_t fps, int32_t measure, int32_t maxMeasure, int32_t elapsedMs,
                             int32_t lengthMs) {
    char text[128];
    FormatStatusInto(text, sizeof text, fps, measure, maxMeasure, elapsedMs, lengthMs);
    return text;
}

void UpdateStatusText(PlaySession& s) {
    const Chart& chart = s.chart;
    const int32_t next = s.clock.NextObject;
    // Once every object has passed there is no object to read the measure from.
    const int32_t measure =
        next >= 0 && next < chart.ObjectCount() ? chart.Objects[next].Measure : 0;
    // Formatted in place: this runs inside the frame step, which must not allocate.
    char text[128];
    FormatStatusInto(text, sizeof text, s.clock.Fps, measure, chart.MaxMeasure, s.clock.ElapsedMs,
                     chart.header.LengthMs);
    s.statusText.assign(text);
    s.ports.window.SetStatusLine(s.statusText);
}

} // namespace zeltra
