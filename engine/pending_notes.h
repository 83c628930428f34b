#pragma once
// The lanes' target notes on the play's time line. Each lane has at most one pending note: the
// next one a press of the lane judges. A note becomes pending once it is on the field and
// within reach of the play, and a pending note that falls too far behind is a miss. Both are
// decided at a moment of the time line, in the order the play reaches them, by the play step
// and by each press at its own moment; drawing never decides them.

#include "engine/play_moment.h"
#include "engine/play_session.h"

namespace zeltra {

// Misses, then the lanes' new targets, as the play stands at the moment `at` (or as it arrives
// at `position`).
void AdvancePendingNotes(PlaySession& s, const PlayMoment& at);
void AdvancePendingNotes(PlaySession& s, double position);
// The play step's share: up to where the play stood when the presses now known end (the play
// loop's latest pump of events), or up to the step's own reading outside the loop.
void AdvancePendingNotesForStep(PlaySession& s);
// A press of `lane` at the moment `at`: the pending notes are brought up to that moment, then
// the lane's target, if any, is judged at its distance from it. While no play steps (stopped,
// or held), only a target left over is judged, where the play stands.
void JudgePress(PlaySession& s, int32_t lane, const PlayMoment& at);

// Once every object has passed, for a play that waits for its last judgements: the step's
// share, then every note that can no longer become a target (past the reach: classic 40 units
// behind the play) is a Poor as well. So the wait ends whether or not a note was ever on the field.
void JudgeUnreachableNotes(PlaySession& s);
// Whether every note that is ever judged (not channels 17 and 27) has been, and every long
// note's end that the play's mode judges.
bool AllNotesJudged(const PlaySession& s);

} // namespace zeltra
