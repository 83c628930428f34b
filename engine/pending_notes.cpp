#include "engine/pending_notes.h"

#include "chart/numbers.h"
#include "engine/judge_windows.h"
#include "engine/judgement.h"
#include "engine/long_note_play.h"
#include "engine/play_clock.h"

#include <algorithm>
#include <cmath>

namespace zeltra {

namespace {

// The target search starts this many objects before the first one not yet passed.
constexpr int32_t kScanBack = 20;

// A pending note as late as the miss line is a miss (JudgeLimits).
void CheckPendingMisses(PlaySession& s, const PlayMoment& at) {
    const double missLate = JudgeLimitsOf(s).MissLate;
    for (int32_t channel = 11; channel <= 29; ++channel) {
        int32_t& pending = s.lanes.PendingNote[LaneIndex(channel)];
        if (pending < 0 || pending >= s.chart.ObjectCount())
            continue;
        if (LatenessOf(s, s.chart.Objects[pending].Position, at) < missLate)
            continue;
        JudgeMiss(s, pending, at.position);
        LongNoteStartMissed(s, pending, at.position);
        pending = -1;
    }
}

// The first object the play has not passed at `position`. The positions asked about lie close
// to the clock's, so the search starts from the first object the clock has not passed.
int32_t FirstObjectAfter(const PlaySession& s, double position) {
    const std::vector<ChartObject>& objects = s.chart.Objects;
    const int32_t count = s.chart.ObjectCount();
    int32_t k = std::clamp(s.clock.NextObject, 0, count);
    for (int steps = 0; steps < 32; ++steps) {
        if (k > 0 && objects[static_cast<size_t>(k - 1)].Position > position)
            --k;
        else if (k < count && !(objects[static_cast<size_t>(k)].Position > position))
            ++k;
        else
            return k;
    }
    const auto next =
        std::upper_bound(objects.begin(), objects.end(), position,
                         [](double at, const ChartObject& object) { return at < object.Position; });
    return static_cast<int32_t>(next - objects.begin());
}

// From kScanBack objects before the first one not yet passed, each free lane takes its first
// unjudged note within reach. Classic: among the notes on a field `height` rows high, once a
// note has come onto the field. In ms the time alone decides, so that a note of a passage too
// fast to be seen coming can still be hit.
void ChoosePendingNotes(PlaySession& s, const PlayMoment& at, int32_t height) {
    const double position = at.position;
    const int32_t start = std::max(FirstObjectAfter(s, position) - kScanBack, 0);
    const int32_t count = s.chart.ObjectCount();
    // Each free lane takes its first unjudged note within reach; the cheap tests come first,
    // since the step runs this over every note ahead on the field.
    if (s.options.JudgeInMs) {
        // By time alone: in a passage of millions of BPM a note is on no field.
        const JudgeLimits limits = JudgeLimitsOf(s);
        for (int32_t k = start; k < count; ++k) {
            const ChartObject& object = s.chart.Objects[k];
            const double late = LatenessInMs(s, object.Position, at);
            if (!(late > -limits.ReachEarly))
                break;
            if (!IsJudgedNoteChannel(object.Channel))
                continue;
            int32_t& pending = s.lanes.PendingNote[LaneIndex(object.Channel)];
            if (pending == -1 && object.Judged == kFalse && late < limits.ReachLate)
                pending = k;
        }
        return;
    }
    const float hiSpeed = s.options.HiSpeed;
    if (hiSpeed == 0)
        return;
    const float top = static_cast<float>(height / hiSpeed + position);
    for (int32_t k = start; k < count; ++k) {
        const ChartObject& object = s.chart.Objects[k];
        if (!(object.Position < top))
            break;
        if (!IsJudgedNoteChannel(object.Channel))
            continue;
        int32_t& pending = s.lanes.PendingNote[LaneIndex(object.Channel)];
        if (pending != -1 || object.Judged != kFalse ||
            !(std::fabs(position - object.Position) < kClassicLimits.ReachEarly))
            continue;
        // Only a note that has come onto the field (its row below the top) is a target.
        if (RoundHalfEven(height + (position - object.Position) * hiSpeed) > 0)
            pending = k;
    }
}

// The last moment whose presses are all known, as the judge sees it: a press is judged the
// judge offset before it came, so that moment moves by the offset too.
PlayMoment KnownInputMoment(PlaySession& s) {
    const int32_t offset = s.options.JudgeOffsetMs;
    size_t& hint = s.judge.InputKnownHint;
    const PlayMoment now =
        offset == 0 ? CurrentMoment(s) : MomentAfter(s, s.clock.ElapsedMs - offset, hint);
    if (!s.judge.InputKnown)
        return now;
    const int32_t elapsed = TicksSince(s.judge.InputKnownTick, s.clock.AnchorTick) - offset;
    const PlayMoment known = MomentAfter(s, elapsed, hint);
    return {std::min(now.position, known.position), std::min(now.mapMs, known.mapMs)};
}

} // namespace

void AdvancePendingNotes(PlaySession& s, const PlayMoment& at) {
    if (!s.options.UserPlay)
        return;
    AdvanceLongNotes(s, at);
    CheckPendingMisses(s, at);
    ChoosePendingNotes(s, at, s.ports.frame.FieldHeight());
}

void AdvancePendingNotes(PlaySession& s, double position) {
    AdvancePendingNotes(s, MomentAtPosition(s.chart, position));
}

void AdvancePendingNotesForStep(PlaySession& s) {
    AdvancePendingNotes(s, KnownInputMoment(s));
}

void JudgePress(PlaySession& s, int32_t lane, const PlayMoment& at) {
    int32_t& pending = s.lanes.PendingNote[LaneIndex(lane)];
    // Stopped, or held by the playfield, the time line does not say where the play stands: a
    // press there decides no misses, and a target left over is judged where the play stopped.
    if (!s.flags.Playing || s.flags.PlayHeld) {
        if (pending != -1)
            JudgeNote(s, pending, 0);
        pending = -1;
        return;
    }
    AdvancePendingNotes(s, at);
    if (pending != -1) {
        const PressDistance distance = PressDistanceAt(s, s.chart.Objects[pending], at);
        JudgeNoteAt(s, pending, at);
        LongNoteStartPressed(s, pending, distance, at.position);
        pending = -1;
    }
}

void JudgeUnreachableNotes(PlaySession& s) {
    const PlayMoment at = KnownInputMoment(s);
    const double reachLate = JudgeLimitsOf(s).ReachLate;
    CheckPendingMisses(s, at);
    for (int32_t k = 0; k < s.chart.ObjectCount(); ++k) {
        const ChartObject& object = s.chart.Objects[k];
        if (IsJudgedNoteChannel(object.Channel) && object.Judged == kFalse &&
            LatenessOf(s, object.Position, at) >= reachLate) {
            JudgeMiss(s, k, at.position);
            LongNoteStartMissed(s, k, at.position);
        }
    }
    JudgeUnreachableLongNoteEnds(s, at);
}

bool AllNotesJudged(const PlaySession& s) {
    const std::vector<ChartObject>& objects = s.chart.Objects;
    return std::none_of(objects.begin(), objects.end(),
                        [](const ChartObject& object) {
                            return IsJudgedNoteChannel(object.Channel) && object.Judged == kFalse;
                        }) &&
           AllLongNoteEndsJudged(s);
}

} // namespace zeltra
