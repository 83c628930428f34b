#include "engine/pending_notes.h"

#include "chart/numbers.h"
#include "engine/judgement.h"
#include "engine/long_note_play.h"
#include "engine/play_clock.h"

#include <algorithm>
#include <cmath>

namespace zeltra {

namespace {

// A pending note this far behind the play is a miss; a note is made pending only within
// kPendingReach of the play, on either side.
constexpr double kMissLate = 18;
constexpr double kPendingReach = 40;
// The target search starts this many objects before the first one not yet passed.
constexpr int32_t kScanBack = 20;

void CheckPendingMisses(PlaySession& s, double position) {
    for (int32_t channel = 11; channel <= 29; ++channel) {
        int32_t& pending = s.lanes.PendingNote[LaneIndex(channel)];
        if (pending < 0 || pending >= s.chart.ObjectCount())
            continue;
        if (position - s.chart.Objects[pending].Position < kMissLate)
            continue;
        JudgeMiss(s, pending, position);
        LongNoteStartMissed(s, pending, position);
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

// Among the notes on a field `height` rows high, from kScanBack objects before the first one
// not yet passed: each free lane takes its first unjudged note within reach.
void ChoosePendingNotes(PlaySession& s, double position, int32_t height) {
    const float hiSpeed = s.options.HiSpeed;
    if (hiSpeed == 0)
        return;
    const float top = static_cast<float>(height / hiSpeed + position);
    const int32_t start = std::max(FirstObjectAfter(s, position) - kScanBack, 0);
    for (int32_t k = start; k < s.chart.ObjectCount(); ++k) {
        const ChartObject& object = s.chart.Objects[k];
        if (!(object.Position < top))
            break;
        if (!IsJudgedNoteChannel(object.Channel))
            continue;
        int32_t& pending = s.lanes.PendingNote[LaneIndex(object.Channel)];
        if (pending != -1 || object.Judged != kFalse ||
            !(std::fabs(object.Position - position) < kPendingReach))
            continue;
        // Only a note that has come onto the field (its row below the top) is a target.
        const double y = RoundHalfEven(height + (position - object.Position) * hiSpeed);
        if (y > 0)
            pending = k;
    }
}

// Where the play stood at the last moment whose presses are all known, as the judge sees it:
// a press is judged the judge offset before it came, so that moment moves by the offset too.
double KnownInputPosition(PlaySession& s) {
    const int32_t offset = s.options.JudgeOffsetMs;
    size_t& hint = s.judge.InputKnownHint;
    const double now =
        offset == 0 ? s.clock.CurrentPosition : PositionAfter(s, s.clock.ElapsedMs - offset, hint);
    if (!s.judge.InputKnown)
        return now;
    const int32_t elapsed = TicksSince(s.judge.InputKnownTick, s.clock.AnchorTick) - offset;
    return std::min(now, PositionAfter(s, elapsed, hint));
}

} // namespace

void AdvancePendingNotes(PlaySession& s, double position) {
    if (!s.options.UserPlay)
        return;
    AdvanceLongNotes(s, position);
    CheckPendingMisses(s, position);
    ChoosePendingNotes(s, position, s.ports.frame.FieldHeight());
}

void AdvancePendingNotesForStep(PlaySession& s) {
    AdvancePendingNotes(s, KnownInputPosition(s));
}

void JudgePress(PlaySession& s, int32_t lane, double position) {
    int32_t& pending = s.lanes.PendingNote[LaneIndex(lane)];
    // Stopped, or held by the playfield, the time line does not say where the play stands: a
    // press there decides no misses, and a target left over is judged where the play stopped.
    if (!s.flags.Playing || s.flags.PlayHeld) {
        if (pending != -1)
            JudgeNote(s, pending, 0);
        pending = -1;
        return;
    }
    AdvancePendingNotes(s, position);
    if (pending != -1) {
        const PressDistance at = PressDistanceOf(s.chart.Objects[pending], position);
        JudgeNoteAt(s, pending, position);
        LongNoteStartPressed(s, pending, at, position);
        pending = -1;
    }
}

void JudgeUnreachableNotes(PlaySession& s) {
    const double position = KnownInputPosition(s);
    CheckPendingMisses(s, position);
    for (int32_t k = 0; k < s.chart.ObjectCount(); ++k) {
        const ChartObject& object = s.chart.Objects[k];
        if (IsJudgedNoteChannel(object.Channel) && object.Judged == kFalse &&
            position - object.Position >= kPendingReach) {
            JudgeMiss(s, k, position);
            LongNoteStartMissed(s, k, position);
        }
    }
    JudgeUnreachableLongNoteEnds(s, position);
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
