#include "engine/record_buffer.h"

#include "chart/numbers.h"
#include "engine/play_clock.h"

#include <algorithm>

namespace zeltra {

void ResetRecordBuffer(RecordState& record) {
    record.RecordBuffer.assign(kRecordCapacity, ChartObject{});
    record.RecordCount = 0;
}

void RecordPress(PlaySession& s, int32_t lane, double position) {
    if (!s.options.UserRec || lane < 11 || lane > 29)
        return;
    RecordState& record = s.record;
    // Presses beyond the buffer are not kept: the record file holds at most its capacity.
    if (record.RecordCount >= static_cast<int32_t>(record.RecordBuffer.size()))
        return;
    ChartObject& entry = record.RecordBuffer[static_cast<size_t>(record.RecordCount++)];
    entry.Measure = ToWhole32Clamped(s.CurrentMeasure);
    entry.Position = ToWhole32Clamped(position);
    entry.MeasureOffset = s.judge.JudgeColour;
    entry.Channel = lane;
    entry.Value = s.lanes.LaneKeySound[LaneIndex(lane)];
    entry.Judged = kFalse;
}

void ReplayStep(PlaySession& s) {
    if (!s.options.PlayRec)
        return;
    RecordState& record = s.record;
    const int32_t count =
        std::min(record.RecordCount, static_cast<int32_t>(record.RecordBuffer.size()));
    const double pos = s.clock.CurrentPosition;
    while (record.ReplayCursor < count) {
        const ChartObject& press = record.RecordBuffer[static_cast<size_t>(record.ReplayCursor)];
        if (!(press.Position < pos))
            break;
        if (SoundInTime(s, press.Position) && press.Value >= 0 && press.Value < kSlotCount)
            s.ports.sound.StartSoundAt(press.Value, press.Channel, DueTick(s, press.Position));
        ++record.ReplayCursor;
    }
}

} // namespace zeltra
