#include "engine/play_keys.h"

#include "engine/long_note_play.h"
#include "engine/pending_notes.h"
#include "engine/play_clock.h"
#include "engine/record_buffer.h"

namespace zeltra {

namespace {

// A key event stamped later than now (a clock that runs a little ahead) is due now; one
// stamped long ago, when it waited for the frame, is due then. The tick counter shows whole
// milliseconds: a stamp within the current one is its fraction, not ahead.
double KeyDueTick(PlaySession& s, std::optional<double> eventTick) {
    const int32_t now = s.ports.ticks.Ticks();
    if (!eventTick)
        return now;
    const double lag = TickDistance(*eventTick, now);
    return now + (lag > 0 && lag < 1 ? lag : ClampedLag(lag));
}

// Presses and releases are judged as if they came the judge offset earlier (a player who is
// always late sets a positive one); their sounds stay at the key's own moment.
double JudgedTick(const PlaySession& s, double tick) {
    return tick - s.options.JudgeOffsetMs;
}

} // namespace

void PressLane(PlaySession& s, int32_t lane, std::optional<double> eventTick) {
    if (!IsNoteChannel(lane))
        return;
    const size_t index = LaneIndex(lane);
    if (s.lanes.LaneDown[index])
        return;
    s.lanes.LaneDown[index] = true;
    // The press happened at its own moment: its sound starts then and it is judged where the
    // play stood then, not where the last frame found it.
    const double tick = KeyDueTick(s, eventTick);
    const int32_t sound = s.lanes.LaneKeySound[index];
    if (sound >= 0 && sound < kSlotCount)
        s.ports.sound.StartKeySoundAt(sound, lane, tick, s.options.KeySoundsAtOnce);
    JudgePress(s, lane, MomentAtTick(s, JudgedTick(s, tick)));
    // The record keeps where the key sounded: a replay sounds it there again.
    RecordPress(s, lane, PositionAtTick(s, tick));
}

void ReleaseLane(PlaySession& s, int32_t lane, std::optional<double> eventTick) {
    if (!IsNoteChannel(lane))
        return;
    const size_t index = LaneIndex(lane);
    if (!s.lanes.LaneDown[index])
        return;
    s.lanes.LaneDown[index] = false;
    const double tick = KeyDueTick(s, eventTick);
    RecordRelease(s, lane, PositionAtTick(s, tick));
    // Stopped or held, the time line does not say where the play stands: nothing is decided.
    if (!s.flags.Playing || s.flags.PlayHeld) {
        s.lanes.HeldLongNote[index] = -1;
        return;
    }
    const PlayMoment at = MomentAtTick(s, JudgedTick(s, tick));
    AdvancePendingNotes(s, at);
    ReleaseLongNote(s, lane, at, tick);
}

} // namespace zeltra
