/*
 * Follows each lane's long note from its judged start to its end and decides what an early
 * release, an overlong hold or a lost start costs. A start press stores the note in HeldLongNote,
 * and a release, the advance or the demo's end event clears it to -1. In HCN a lost body moves to
 * DrainingLongNote, where passing time becomes gauge losses. BeginLongNotePlay must run first,
 * because it fixes the mode and empties both arrays.
 */
#include "engine/long_note_play.h"

#include "engine/judgement.h"
#include "engine/play_clock.h"

#include <algorithm>
#include <cmath>

namespace zeltra {

namespace {

// The lines of the ends are the judge's (JudgeLimits): an LN let go a Good window or more
// before its end breaks, a CN end held a late Bad window past it is a Poor, and an end past the
// reach can no longer be released on.
constexpr double kHcnFallMs = 200;

const ChartObject& ObjectAt(const Chart& chart, int32_t index) {
    return chart.Objects[static_cast<size_t>(index)];
}

const LongNote& LongNoteAt(const Chart& chart, int32_t n) {
    return chart.LongNotes[static_cast<size_t>(n)];
}

int32_t LaneOfLongNote(const Chart& chart, int32_t n) {
    return ObjectAt(chart, LongNoteAt(chart, n).Start).Channel;
}

// The end names a sound other than the start's, and that sound is there.
bool EndHasOwnSound(const Chart& chart, const LongNote& note) {
    const int32_t value = ObjectAt(chart, note.End).Value;
    return value != ObjectAt(chart, note.Start).Value && value >= 0 && value < kSlotCount &&
           chart.Wav[static_cast<size_t>(value)].Buffer != nullptr;
}

// Outside HCN this does nothing, so callers need not test for it. Drains restarts at zero together
// with DrainFrom because it counts the falls already charged since that position.
void StartDrain(PlaySession& s, int32_t lane, int32_t n, double from) {
    if (PlayLongNoteMode(s) != kLongNoteModeHcn)
        return;
    const size_t l = LaneIndex(lane);
    s.lanes.DrainingLongNote[l] = n;
    s.lanes.DrainFrom[l] = from;
    s.lanes.Drains[l] = 0;
}

void AdvanceDrain(PlaySession& s, size_t l, double position) {
    const int32_t n = s.lanes.DrainingLongNote[l];
    const double end = ObjectAt(s.chart, LongNoteAt(s.chart, n).End).Position;
    // Stopping at the end keeps a late step from charging time beyond the body.
    const double upTo = std::min(position, end);
    const auto from = s.chart.Timeline.TimeAt(s.lanes.DrainFrom[l]);
    const auto to = s.chart.Timeline.TimeAt(upTo);
    const double speed = s.options.RealHiSpeed > 0 ? s.options.RealHiSpeed : 1.0;
    if (from && to && *to > *from) {
        const auto falls = static_cast<int32_t>(std::floor((*to - *from) / speed / kHcnFallMs));
        LowerGaugeByPoors(s, static_cast<int32_t>(l) + 11, falls - s.lanes.Drains[l]);
        s.lanes.Drains[l] = std::max(falls, s.lanes.Drains[l]);
    }
    if (position >= end)
        s.lanes.DrainingLongNote[l] = -1;
}

} // namespace

// A nonzero chart value wins even when it is unknown; it then becomes LN, not the player's choice.
int32_t LongNoteModeOf(const Chart& chart, const PlayOptions& options) {
    const int32_t mode =
        chart.LongNoteModeWritten != 0 ? chart.LongNoteModeWritten : options.LongNoteMode;
    return mode == kLongNoteModeCn || mode == kLongNoteModeHcn ? mode : kLongNoteModeLn;
}

int32_t PlayLongNoteMode(const PlaySession& s) {
    return s.judge.LongNoteMode != 0 ? s.judge.LongNoteMode : LongNoteModeOf(s.chart, s.options);
}

bool JudgesLongNoteEnds(int32_t mode) {
    return mode == kLongNoteModeCn || mode == kLongNoteModeHcn;
}

// With a Total of 200, a side of 400 notes that include 100 long notes counts 500 in CN, which
// gives a gauge step of 0.4 and a score unit of 200.
CountedNotes NotesCountedBy(const Chart& chart, int32_t mode) {
    CountedNotes counted{chart.TotalNotes, chart.GaugeStep, chart.ScoreUnit};
    if (!JudgesLongNoteEnds(mode) || chart.LongNotes.empty())
        return counted;
    std::array<int32_t, 2> ends{};
    for (const LongNote& note : chart.LongNotes) {
        const int side = SideOfChannel(ObjectAt(chart, note.Start).Channel);
        if (side == 1 || side == 2)
            ++ends[static_cast<size_t>(side - 1)];
    }
    // As the chart counts its notes: with Player 3 the second side's count joins the first's.
    if (chart.header.Player == 3)
        ends[0] += ends[1];
    for (size_t p = 0; p < 2; ++p) {
        counted.TotalNotes[p] += ends[p];
        if (counted.TotalNotes[p] == 0)
            continue;
        counted.GaugeStep[p] =
            static_cast<float>(double(chart.header.Total) / counted.TotalNotes[p]);
        counted.ScoreUnit[p] = 100000.0 / counted.TotalNotes[p];
    }
    return counted;
}

// Lanes are filled with -1 because 0 is a valid long note index.
void BeginLongNotePlay(PlaySession& s) {
    s.judge.LongNoteMode = LongNoteModeOf(s.chart, s.options);
    const CountedNotes counted = NotesCountedBy(s.chart, s.judge.LongNoteMode);
    s.judge.GaugeStep = counted.GaugeStep;
    s.judge.ScoreUnit = counted.ScoreUnit;
    s.lanes.HeldLongNote.fill(-1);
    s.lanes.DrainingLongNote.fill(-1);
}

// LongNoteOf also maps end objects to their note, so the comparison with Start is what tells the
// two apart.
int32_t LongNoteStartedBy(const Chart& chart, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= chart.LongNoteOf.size())
        return -1;
    const int32_t n = chart.LongNoteOf[static_cast<size_t>(index)];
    return n >= 0 && LongNoteAt(chart, n).Start == index ? n : -1;
}

// JudgePress calls this after judging the start itself. The distance and timing are kept because
// an LN broken by an early release is judged with the start's values, not the release's.
void LongNoteStartPressed(PlaySession& s, int32_t index, PressDistance at, double position) {
    const int32_t n = LongNoteStartedBy(s.chart, index);
    if (n < 0)
        return;
    if (KindForDistance(at.distance) == kPoor) {
        LongNoteStartMissed(s, index, position);
        return;
    }
    const size_t l = LaneIndex(LaneOfLongNote(s.chart, n));
    s.lanes.HeldLongNote[l] = n;
    s.lanes.HeldStartDistance[l] = at.distance;
    s.lanes.HeldStartTiming[l] = at.timing;
}

void LongNoteStartMissed(PlaySession& s, int32_t index, double position) {
    const int32_t n = LongNoteStartedBy(s.chart, index);
    if (n < 0 || !JudgesLongNoteEnds(PlayLongNoteMode(s)))
        return;
    const LongNote& note = LongNoteAt(s.chart, n);
    if (ObjectAt(s.chart, note.End).Judged == kFalse)
        JudgeMiss(s, note.End, position);
    // Drains from the start's position rather than the present one, so the body that passed before
    // the miss was noticed is charged too.
    StartDrain(s, LaneOfLongNote(s.chart, n), n, ObjectAt(s.chart, note.Start).Position);
}

void ReleaseLongNote(PlaySession& s, int32_t lane, const PlayMoment& at, double tick) {
    const size_t l = LaneIndex(lane);
    const int32_t n = s.lanes.HeldLongNote[l];
    if (n < 0)
        return;
    s.lanes.HeldLongNote[l] = -1;
    const LongNote& note = LongNoteAt(s.chart, n);
    const double end = ObjectAt(s.chart, note.End).Position;
    const double position = at.position;
    if (!JudgesLongNoteEnds(PlayLongNoteMode(s))) {
        // Lateness is negative before the end, hence the sign change. With a limit of 12, a
        // release at lateness -12 breaks the note, while at -11 the start's judgement stands.
        if (-LatenessOf(s, end, at) >= JudgeLimitsOf(s).LnEarlyRelease)
            JudgeLongNoteBroken(
                s, note.End, {s.lanes.HeldStartDistance[l], s.lanes.HeldStartTiming[l]}, position);
        return;
    }
    JudgeNoteAt(s, note.End, at);
    if (EndHasOwnSound(s.chart, note))
        s.ports.sound.StartSoundAt(ObjectAt(s.chart, note.End).Value, lane, tick);
    if (position < end)
        StartDrain(s, lane, n, position);
}

// Demo play is left out because FireLongNoteEnd lets go of its holds.
void AdvanceLongNotes(PlaySession& s, const PlayMoment& at) {
    if (s.options.DEMOMode)
        return;
    const bool ends = JudgesLongNoteEnds(PlayLongNoteMode(s));
    const double position = at.position;
    const double heldTooLong = JudgeLimitsOf(s).CnHeldTooLong;
    for (size_t l = 0; l < static_cast<size_t>(kLaneCount); ++l) {
        const int32_t n = s.lanes.HeldLongNote[l];
        if (n >= 0 && static_cast<size_t>(n) < s.chart.LongNotes.size()) {
            const int32_t endIndex = LongNoteAt(s.chart, n).End;
            const double endPosition = ObjectAt(s.chart, endIndex).Position;
            if (!ends && position - endPosition >= 0) {
                // An LN held to its end needs no further judgement; clearing the hold makes the
                // later key-up do nothing.
                s.lanes.HeldLongNote[l] = -1;
            } else if (ends && LatenessOf(s, endPosition, at) >= heldTooLong) {
                s.lanes.HeldLongNote[l] = -1;
                JudgeMiss(s, endIndex, position);
            }
        }
        if (s.lanes.DrainingLongNote[l] >= 0 &&
            static_cast<size_t>(s.lanes.DrainingLongNote[l]) < s.chart.LongNotes.size())
            AdvanceDrain(s, l, position);
    }
}

void JudgeUnreachableLongNoteEnds(PlaySession& s, const PlayMoment& at) {
    if (!JudgesLongNoteEnds(PlayLongNoteMode(s)))
        return;
    const double reachLate = JudgeLimitsOf(s).ReachLate;
    for (const LongNote& note : s.chart.LongNotes) {
        const ChartObject& end = ObjectAt(s.chart, note.End);
        if (IsJudgedNoteChannel(ObjectAt(s.chart, note.Start).Channel) && end.Judged == kFalse &&
            LatenessOf(s, end.Position, at) >= reachLate)
            JudgeMiss(s, note.End, at.position);
    }
}

// Must agree with JudgeUnreachableLongNoteEnds on which ends count: an end awaited here but
// skipped there could keep the play from finishing.
bool AllLongNoteEndsJudged(const PlaySession& s) {
    if (!JudgesLongNoteEnds(PlayLongNoteMode(s)))
        return true;
    return std::all_of(s.chart.LongNotes.begin(), s.chart.LongNotes.end(), [&](const LongNote& n) {
        return !IsJudgedNoteChannel(ObjectAt(s.chart, n.Start).Channel) ||
               ObjectAt(s.chart, n.End).Judged != kFalse;
    });
}

void DemoHoldLongNote(PlaySession& s, int32_t index) {
    const int32_t n = LongNoteStartedBy(s.chart, index);
    if (n >= 0)
        s.lanes.HeldLongNote[LaneIndex(LaneOfLongNote(s.chart, n))] = n;
}

// Takes any object index and acts only on the end of a long note in a judged lane. The sound part
// also serves play without a user; the hold and the judgement are for the demo alone.
void FireLongNoteEnd(PlaySession& s, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= s.chart.LongNoteOf.size())
        return;
    const int32_t n = s.chart.LongNoteOf[static_cast<size_t>(index)];
    if (n < 0 || LongNoteAt(s.chart, n).End != index)
        return;
    const LongNote& note = LongNoteAt(s.chart, n);
    const int32_t lane = LaneOfLongNote(s.chart, n);
    if (!IsJudgedNoteChannel(lane))
        return;
    const ChartObject& end = ObjectAt(s.chart, index);
    const bool ends = JudgesLongNoteEnds(PlayLongNoteMode(s));
    const bool autoplay = s.options.DEMOMode || (!s.options.UserPlay && s.options.PlayKeySound);
    if (ends && autoplay && EndHasOwnSound(s.chart, note) && SoundInTime(s, end.Position))
        s.ports.sound.StartSoundAt(end.Value, lane, DueTick(s, end.Position));
    if (!s.options.DEMOMode)
        return;
    int32_t& held = s.lanes.HeldLongNote[LaneIndex(lane)];
    // The lane may hold another long note by now, which must stay held.
    if (held == n)
        held = -1;
    // Judged at the end's own position, so a late step adds no distance.
    if (ends && end.Judged == kFalse)
        JudgeNoteAt(s, index, end.Position);
}

} // namespace zeltra
