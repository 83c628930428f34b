#include "engine/play_clock.h"

#include "chart/numbers.h"
#include "chart/starting_tempo.h"
#include "chart/timing_definitions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace zeltra {

namespace {

constexpr double kMsPerUnitAtOneBpm = 1250.0;

void SetTempo(PlayClock& clock, double chartTempo, double speed) {
    clock.ChartTempo = chartTempo;
    clock.Tempo = chartTempo * speed;
    clock.UnitsPerMs = clock.Tempo / kMsPerUnitAtOneBpm;
    clock.UnitsPerSecond = clock.Tempo / 240.0 * 192.0;
}

double FreePosition(const PlayClock& clock, double elapsedMs) {
    return elapsedMs * clock.UnitsPerMs + clock.BasePosition;
}

double PositionAt(const PlayClock& clock, double elapsedMs) {
    return std::max(FreePosition(clock, elapsedMs), clock.HeldPosition);
}

// The time (ms after AnchorTick) at which the play reaches `position` while it stands before
// the next tempo change. A clock that stands still (no chart has set its tempo yet) reached it
// at `stillMs`.
double ArrivalMs(const PlayClock& clock, double position, double stillMs) {
    return clock.UnitsPerMs > 0 ? (position - clock.BasePosition) / clock.UnitsPerMs : stillMs;
}

// The new tempo runs from the exact time of the change on, so the position does not jump.
// Returns that time, or nothing when the tempo is not one to play at.
std::optional<double> ChangeTempo(PlayClock& clock, double position, double chartTempo,
                                  double speed, double stillMs) {
    const double tempo = chartTempo * speed;
    if (!(tempo > 0) || !std::isfinite(tempo))
        return std::nullopt;
    const bool moving = clock.UnitsPerMs > 0;
    const double at = ArrivalMs(clock, position, stillMs);
    const double from = moving ? position : FreePosition(clock, at);
    SetTempo(clock, chartTempo, speed);
    clock.BasePosition = from - at * clock.UnitsPerMs;
    return at;
}

// The free position falls `units` behind, so the play holds at `position` for as long as the
// current tempo takes to pass them, and goes on from there as if nothing had happened.
void HoldAt(PlayClock& clock, double position, double units) {
    if (!(units > 0))
        return;
    clock.BasePosition -= units;
    clock.HeldPosition = std::max(clock.HeldPosition, position);
}

void AdvanceClock(PlayClock& clock, const ChartObject& object, const TimingDefinitions& timing,
                  double speed, double stillMs) {
    if (const auto tempo = TempoOf(object, timing))
        ChangeTempo(clock, object.Position, *tempo, speed, stillMs);
    else if (const auto units = StopUnitsOf(object, timing))
        HoldAt(clock, object.Position, *units);
}

} // namespace

void PlaySession::ResetForChartLoad() {
    clock.BasePosition = 0;
    clock.HeldPosition = kNoHold;
    clock.TimingApplied = 0;
    record.RecordCount = 0;
}

void PlaySession::InitPlayTempo(double chartTempo, double speed) {
    SetTempo(clock, chartTempo, speed);
}

void ReadClock(PlaySession& s) {
    PlayClock& clock = s.clock;
    clock.ElapsedMs = TicksSince(s.ports.ticks.Ticks(), clock.AnchorTick);
    const double elapsed = clock.ElapsedMs;
    double position = PositionAt(clock, elapsed);

    // Look ahead through what falls due: a tempo change or stop among it shapes the rest of
    // this reading. Every object looked at here fires in this step, so each is seen twice.
    const Chart& chart = s.chart;
    std::optional<PlayClock> ahead;
    for (int32_t k = std::max(clock.NextObject, clock.TimingApplied);
         k < chart.ObjectCount() && chart.Objects[k].Position <= position; ++k) {
        const ChartObject& object = chart.Objects[k];
        if (!IsTimingChannel(object.Channel))
            continue;
        if (!ahead)
            ahead = clock;
        AdvanceClock(*ahead, object, chart.Timing, s.options.RealHiSpeed, elapsed);
        position = PositionAt(*ahead, elapsed);
    }
    clock.CurrentPosition = position;

    const int32_t now = s.ports.ticks.Ticks();
    if (TicksSince(now, clock.LastFpsTick) > 1000) {
        clock.LastFpsTick = now;
        clock.Fps = clock.FrameCount;
        clock.FrameCount = 0;
        UpdateStatusText(s);
    }
    ++clock.FrameCount;
}

double DueTick(const PlaySession& s, double position) {
    // Stops come last at their position: what stands there fires before the stop holds the
    // clock, so the free position's arrival is its time.
    const PlayClock& clock = s.clock;
    const double arrival = ArrivalMs(clock, position, clock.ElapsedMs);
    return ReadingTick(s) + ClampedLag(arrival - clock.ElapsedMs);
}

double ReadingTick(const PlaySession& s) {
    return static_cast<int32_t>(static_cast<uint32_t>(s.clock.AnchorTick) +
                                static_cast<uint32_t>(s.clock.ElapsedMs));
}

double ClampedLag(double lagMs) {
    // Not a number only from a clock that stands on no tempo at all: due now.
    if (!(lagMs == lagMs))
        return 0;
    return std::clamp(lagMs, -kMaxDueLagMs, 0.0);
}

void ApplyTempoChange(PlaySession& s, double position, double chartTempo) {
    PlayClock& clock = s.clock;
    const auto at =
        ChangeTempo(clock, position, chartTempo, s.options.RealHiSpeed, clock.ElapsedMs);
    if (at && s.ports.observer)
        s.ports.observer->OnTempoChange(clock.AnchorTick + ToWhole32Clamped(*at), clock.Tempo);
}

void ApplyStop(PlaySession& s, double position, double units) {
    HoldAt(s.clock, position, units);
}

void ApplyTimingObject(PlaySession& s, int32_t index) {
    PlayClock& clock = s.clock;
    if (index < clock.TimingApplied || index >= s.chart.ObjectCount())
        return;
    clock.TimingApplied = index + 1;
    const ChartObject& object = s.chart.Objects[index];
    if (const auto tempo = TempoOf(object, s.chart.Timing))
        ApplyTempoChange(s, object.Position, *tempo);
    else if (const auto units = StopUnitsOf(object, s.chart.Timing))
        ApplyStop(s, object.Position, *units);
}

void SetPlaySpeed(PlaySession& s, float speed) {
    // A speed of 0 (or one that is no speed at all) changes nothing.
    if (!(speed > 0) || !std::isfinite(speed))
        return;
    PlayClock& clock = s.clock;
    // Rebased where the last reading stood; the chart's own tempo stays in force.
    const double free = FreePosition(clock, clock.ElapsedMs);
    SetTempo(clock, clock.ChartTempo, speed);
    clock.BasePosition = free - clock.ElapsedMs * clock.UnitsPerMs;
    s.options.RealHiSpeed = speed;
    for (int slot = 0; slot < s.chart.SlotCount; ++slot) {
        const WavSlot& wav = s.chart.Wav[static_cast<size_t>(slot)];
        if (wav.Buffer)
            s.ports.sound.SetSoundFrequency(slot, ToWhole32Clamped(wav.Frequency * double(speed)));
    }
}

bool Seek(PlaySession& s, double& target, bool byPosition) {
    PlayClock& clock = s.clock;
    const Chart& chart = s.chart;
    clock.BgaBase = -1;
    clock.BgaLayer = -1;

    const double last =
        chart.ObjectCount() > 0 ? chart.Objects[chart.ObjectCount() - 1].Position : 0;
    const double limit = byPosition ? last : chart.MaxMeasure;
    if (!(target >= 0 && target <= limit)) {
        s.ports.log.WriteLog("Err: Range over");
        return false;
    }

    const double speed = s.options.RealHiSpeed;
    SetTempo(clock, StartingTempo(chart.header), speed);
    clock.NextKeySoundChange = 0;
    clock.NextObject = 0;
    clock.BasePosition = 0;
    clock.HeldPosition = kNoHold;
    clock.BgaPoor = 0;
    clock.PoorShowing = false;

    int32_t i = 0;
    for (; i < chart.ObjectCount(); ++i) {
        const ChartObject& object = chart.Objects[i];
        if (byPosition ? object.Position >= target
                       : object.Channel == kChannelSeparator && object.Measure == target)
            break;
        if (IsTimingChannel(object.Channel))
            AdvanceClock(clock, object, chart.Timing, speed, 0);
    }
    // Every stop passed is over by the target.
    clock.HeldPosition = kNoHold;
    clock.TimingApplied = i;
    if (!byPosition && i < chart.ObjectCount())
        target = chart.Objects[i].Position;
    if (i > 0)
        clock.NextObject = i - 1;

    if (clock.UnitsPerMs > 0) {
        const int32_t offsetMs = ToWhole32Clamped(ArrivalMs(clock, target, 0));
        clock.AnchorTick = TicksSince(s.ports.ticks.Ticks(), offsetMs);
    }
    clock.CurrentPosition = target;
    clock.ElapsedMs = TicksSince(s.ports.ticks.Ticks(), clock.AnchorTick);
    UpdateStatusText(s);
    return true;
}

bool SoundInTime(const PlaySession& s, double position) {
    const PlayClock& clock = s.clock;
    const double beatMs = kLateLimitUnits * kMsPerUnitAtOneBpm /
                          (StartingTempo(s.chart.header) * double(s.options.RealHiSpeed));
    if (!(beatMs > 0) || !(clock.UnitsPerMs > 0))
        return true;
    return clock.ElapsedMs - ArrivalMs(clock, position, clock.ElapsedMs) < beatMs;
}

namespace {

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
