#include "engine/play_clock.h"

#include "chart/numbers.h"

#include <cstdio>

namespace zeltra {

namespace {

void SetTempo(PlayClock& clock, float tempo) {
    clock.Tempo = tempo;
    clock.UnitsPerMs = tempo / 1250.0f;
    clock.UnitsPerSecond = tempo / 240.0f * 192.0f;
}

// Moves the base so that elapsed x units-per-ms + base stays where it was at `elapsedMs`.
void RebaseForTempo(PlayClock& clock, double newTempo, double elapsedMs) {
    clock.BasePosition =
        ToWhole32Clamped(clock.BasePosition - (newTempo - clock.Tempo) / 1250.0 * elapsedMs);
}

} // namespace

void PlaySession::ResetForChartLoad() {
    clock.BasePosition = 0;
    record.RecordCount = 0;
}

void PlaySession::InitPlayTempo(float effectiveTempo) {
    SetTempo(clock, effectiveTempo);
}

void ReadClock(PlaySession& s) {
    PlayClock& clock = s.clock;
    clock.ElapsedMs = TicksSince(s.ports.ticks.Ticks(), clock.AnchorTick);
    clock.CurrentPosition = clock.ElapsedMs * double(clock.UnitsPerMs) + clock.BasePosition;
    const int32_t now = s.ports.ticks.Ticks();
    if (TicksSince(now, clock.LastFpsTick) > 1000) {
        clock.LastFpsTick = now;
        clock.Fps = clock.FrameCount;
        clock.FrameCount = 0;
        UpdateStatusText(s);
    }
    ++clock.FrameCount;
}

void ApplyTempoChange(PlaySession& s, int32_t chartTempo) {
    PlayClock& clock = s.clock;
    const float tempo = static_cast<float>(chartTempo) * s.options.RealHiSpeed;
    RebaseForTempo(clock, tempo, clock.ElapsedMs);
    SetTempo(clock, tempo);
    if (s.ports.observer)
        s.ports.observer->OnTempoChange(s.ports.ticks.Ticks(), tempo);
}

void SetPlaySpeed(PlaySession& s, float speed) {
    if (speed == 0)
        return;
    PlayClock& clock = s.clock;
    // A speed change returns the clock to the chart's starting tempo at the new speed.
    const float tempo = s.chart.header.Bpm * speed;
    RebaseForTempo(clock, tempo, clock.ElapsedMs);
    SetTempo(clock, tempo);
    s.options.RealHiSpeed = speed;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const WavSlot& wav = s.chart.Wav[static_cast<size_t>(slot)];
        if (wav.Buffer)
            s.ports.sound.SetSoundFrequency(slot, ToWhole32Clamped(wav.Frequency * double(speed)));
    }
}

bool Seek(PlaySession& s, int32_t& target, bool byPosition) {
    PlayClock& clock = s.clock;
    const Chart& chart = s.chart;
    clock.BgaBase = -1;
    clock.BgaLayer = -1;

    const int32_t last = chart.ObjectCount > 0 ? chart.Objects[chart.ObjectCount - 1].Position : 0;
    const int32_t limit = byPosition ? last : chart.MaxMeasure;
    if (target < 0 || target > limit) {
        s.ports.log.WriteLog("Err: Range over");
        return false;
    }

    SetTempo(clock, chart.header.Bpm * s.options.RealHiSpeed);
    clock.NextKeySoundChange = 0;
    clock.NextObject = 0;
    clock.BasePosition = 0;
    clock.BgaPoor = 0;
    clock.PoorShowing = false;

    int32_t i = 0;
    for (; i < chart.ObjectCount; ++i) {
        const ChartObject& object = chart.Objects[i];
        if (byPosition ? object.Position >= target
                       : object.Channel == kChannelSeparator && object.Measure == target)
            break;
        if (object.Channel == kChannelTempo && clock.UnitsPerMs != 0) {
            const float tempo = static_cast<float>(object.Value) * s.options.RealHiSpeed;
            // The exact time of the change within the current tempo segment.
            const double changeMs =
                (object.Position - clock.BasePosition) / double(clock.UnitsPerMs);
            RebaseForTempo(clock, tempo, changeMs);
            SetTempo(clock, tempo);
        }
    }
    if (!byPosition && i < chart.ObjectCount)
        target = chart.Objects[i].Position;
    if (i > 0)
        clock.NextObject = i - 1;

    if (clock.UnitsPerMs != 0) {
        const int32_t offsetMs =
            ToWhole32Clamped((target - clock.BasePosition) / double(clock.UnitsPerMs));
        clock.AnchorTick = TicksSince(s.ports.ticks.Ticks(), offsetMs);
    }
    clock.CurrentPosition = target;
    clock.ElapsedMs = TicksSince(s.ports.ticks.Ticks(), clock.AnchorTick);
    UpdateStatusText(s);
    return true;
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
    const int32_t measure = next >= 0 && next < chart.ObjectCount ? chart.Objects[next].Measure : 0;
    // Formatted in place: this runs inside the frame step, which must not allocate.
    char text[128];
    FormatStatusInto(text, sizeof text, s.clock.Fps, measure, chart.MaxMeasure, s.clock.ElapsedMs,
                     chart.header.LengthMs);
    s.statusText.assign(text);
    s.ports.window.SetStatusLine(s.statusText);
}

} // namespace zeltra
