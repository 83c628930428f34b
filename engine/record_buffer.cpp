#include "engine/record_buffer.h"

#include "chart/numbers.h"
#include "engine/long_note_play.h"
#include "engine/play_clock.h"

#include <algorithm>
#include <cmath>

namespace zeltra {

void ResetRecordBuffer(RecordState& record) {
    record.RecordBuffer.assign(kRecordCapacity, ChartObject{});
    record.RecordCount = 0;
}

namespace {

// One entry at the end of the buffer, unless it is full: the record file holds at most its
// capacity.
void AppendEntry(PlaySession& s, int32_t lane, double position, int32_t value, Flag kind) {
    RecordState& record = s.record;
    if (record.RecordCount >= static_cast<int32_t>(record.RecordBuffer.size()))
        return;
    ChartObject& entry = record.RecordBuffer[static_cast<size_t>(record.RecordCount++)];
    entry.Measure = ToWhole32Clamped(s.CurrentMeasure);
    entry.Position = ToWhole32Clamped(position);
    entry.MeasureOffset = s.judge.JudgeColour;
    entry.Channel = lane;
    entry.Value = value;
    entry.Judged = kind;
}

} // namespace

void RecordPress(PlaySession& s, int32_t lane, double position) {
    if (!s.options.UserRec || lane < 11 || lane > 29)
        return;
    AppendEntry(s, lane, position, s.lanes.LaneKeySound[LaneIndex(lane)], kFalse);
}

void RecordRelease(PlaySession& s, int32_t lane, double position) {
    if (!s.options.UserRec || !IsNoteChannel(lane) || s.lanes.HeldLongNote[LaneIndex(lane)] < 0)
        return;
    AppendEntry(s, lane, position, -1, kRecordRelease);
}

namespace {

// Recorded positions are whole units: a press this close to a long note's start took it.
constexpr double kReplayReach = 24;

// The long note of `lane` that starts nearest `position` within reach, or -1.
int32_t LongNoteNear(const Chart& chart, int32_t lane, double position) {
    const auto first =
        std::lower_bound(chart.Objects.begin(), chart.Objects.end(), position - kReplayReach,
                         [](const ChartObject& object, double at) { return object.Position < at; });
    int32_t found = -1;
    double best = kReplayReach;
    for (auto it = first; it != chart.Objects.end() && it->Position <= position + kReplayReach;
         ++it) {
        const auto k = static_cast<int32_t>(it - chart.Objects.begin());
        const int32_t n = it->Channel == lane ? LongNoteStartedBy(chart, k) : -1;
        if (n >= 0 && std::fabs(it->Position - position) <= best) {
            best = std::fabs(it->Position - position);
            found = n;
        }
    }
    return found;
}

// A replayed hold ends at its release, or at the long note's end when the record has none.
void EndReplayedHolds(PlaySession& s, double position) {
    for (int32_t& held : s.lanes.HeldLongNote) {
        if (held >= 0 && static_cast<size_t>(held) < s.chart.LongNotes.size() &&
            s.chart.Objects[static_cast<size_t>(s.chart.LongNotes[static_cast<size_t>(held)].End)]
                    .Position <= position)
            held = -1;
    }
}

} // namespace

void ReplayStep(PlaySession& s) {
    if (!s.options.PlayRec)
        return;
    // In a user play the lanes hold what the player's own keys hold.
    const bool holds = !s.options.UserPlay && !s.options.DEMOMode;
    RecordState& record = s.record;
    const int32_t count =
        std::min(record.RecordCount, static_cast<int32_t>(record.RecordBuffer.size()));
    const double pos = s.clock.CurrentPosition;
    while (record.ReplayCursor < count) {
        const ChartObject& press = record.RecordBuffer[static_cast<size_t>(record.ReplayCursor)];
        if (!(press.Position < pos))
            break;
        ++record.ReplayCursor;
        if (press.Judged == kRecordRelease) {
            if (holds && IsNoteChannel(press.Channel))
                s.lanes.HeldLongNote[LaneIndex(press.Channel)] = -1;
            continue;
        }
        if (holds && IsNoteChannel(press.Channel)) {
            const int32_t n = LongNoteNear(s.chart, press.Channel, press.Position);
            if (n >= 0)
                s.lanes.HeldLongNote[LaneIndex(press.Channel)] = n;
        }
        if (SoundInTime(s, press.Position) && press.Value >= 0 && press.Value < kSlotCount)
            s.ports.sound.StartSoundAt(press.Value, press.Channel, DueTick(s, press.Position));
    }
    if (holds)
        EndReplayedHolds(s, pos);
}

} // namespace zeltra
