/*
 * Advances a play by one frame, driven by the position that ReadClock leaves in the clock. Two
 * cursors, NextKeySoundChange and NextObject, only move forward here, so a slow frame catches up
 * on everything it passed and handles each entry once. Both loops stop at the first entry not yet
 * reached and so rely on lists sorted by position.
 */
#include "engine/step_frame.h"

#include "engine/gauge_graph.h"
#include "engine/judgement.h"
#include "engine/long_note_play.h"
#include "engine/pending_notes.h"
#include "engine/play_clock.h"
#include "engine/record_buffer.h"

namespace zeltra {

namespace {

// Due when the play reached the object, however late this frame came.
void StartSlot(PlaySession& s, const ChartObject& object) {
    if (object.Value >= 0 && object.Value < kSlotCount)
        s.ports.sound.StartSoundAt(object.Value, object.Channel, DueTick(s, object.Position));
}

void ApplyKeySoundChanges(PlaySession& s) {
    const Chart& chart = s.chart;
    PlayClock& clock = s.clock;
    // The comparison is strict: a change at 960 waits until the position is above 960, while an
    // object at 960 fires at 960. Of several changes passed for one lane, the last one stays.
    while (clock.NextKeySoundChange < chart.KeySoundChangeCount() &&
           chart.KeySoundChanges[clock.NextKeySoundChange].Position < clock.CurrentPosition) {
        const KeySoundChange& change = chart.KeySoundChanges[clock.NextKeySoundChange];
        // LaneIndex subtracts 11 without a range check, so other channels must not reach the
        // array; the cursor still steps over them.
        if (IsNoteChannel(change.Channel))
            s.lanes.LaneKeySound[LaneIndex(change.Channel)] = change.Value;
        ++clock.NextKeySoundChange;
    }
}

void FireObject(PlaySession& s, int32_t index) {
    const ChartObject& object = s.chart.Objects[index];
    switch (object.Channel) {
    case kChannelSeparator:
        s.CurrentMeasure = object.Measure;
        UpdateStatusText(s);
        return;
    case kChannelBackground:
        if (s.options.PlaySound && SoundInTime(s, object.Position))
            StartSlot(s, object);
        return;
    case kChannelTempo:
    case kChannelExtendedTempo:
    case kChannelStop:
        ApplyTimingObject(s, index);
        return;
    case kChannelBgaBase:
        s.clock.BgaBase = object.Value;
        // Tells that the base or layer picture changed; the poor picture below does not raise it.
        s.flags.BgaChanged = true;
        return;
    case kChannelBgaPoor:
        s.clock.BgaPoor = object.Value;
        return;
    case kChannelBgaLayer:
        s.clock.BgaLayer = object.Value;
        s.flags.BgaChanged = true;
        return;
    default:
        break;
    }
    // A long note's end is handed over before the note code below, so it starts no key sound here.
    if (IsLongNoteChannel(object.Channel)) {
        FireLongNoteEnd(s, index);
        return;
    }
    if (!IsJudgedNoteChannel(object.Channel))
        return;
    // Lateness silences the note only; a demo still judges it.
    const bool inTime = SoundInTime(s, object.Position);
    if (s.options.PlayKeySound && inTime)
        StartSlot(s, object);
    if (s.options.DEMOMode) {
        // With the key sound on too this restarts the same buffer: one sound plays.
        if (inTime)
            StartSlot(s, object);
        // Pressed at the note's own moment, however late this frame came.
        s.lanes.PendingNote[LaneIndex(object.Channel)] = -1;
        JudgeNoteAt(s, index, object.Position);
        // Held from its start to its end, as a player would.
        DemoHoldLongNote(s, index);
    }
}

} // namespace

void StepFrame(PlaySession& s) {
    // Returns before the clock is read, so a held play neither advances nor draws.
    if (s.flags.PlayHeld)
        return;
    ReadClock(s);
    ApplyKeySoundChanges(s);
    ReplayStep(s);
    PlayClock& clock = s.clock;
    while (clock.NextObject < s.chart.ObjectCount() &&
           s.chart.Objects[clock.NextObject].Position <= clock.CurrentPosition) {
        FireObject(s, clock.NextObject);
        ++clock.NextObject;
    }
    AdvancePendingNotesForStep(s);
    // Sampled after this frame's objects and misses, so the graph sees the gauge they left.
    SampleGaugeGraph(s);
    // Minimizing skips the drawing alone; sounds and judgements go on.
    if (!s.flags.Minimized)
        s.ports.frame.DrawFrame(clock.NextObject);
}

} // namespace zeltra
