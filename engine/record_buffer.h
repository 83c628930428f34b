#pragma once
// Recording the user's key presses during a play and replaying them on later plays.

#include "engine/play_session.h"

namespace zeltra {

// Re-creates the buffer with its 10001 empty entries and no presses.
void ResetRecordBuffer(RecordState& record);
// One press of a play key on `lane` (a note channel) when the play stood at `position`, when
// recording.
void RecordPress(PlaySession& s, int32_t lane, double position);
// A release of `lane`'s key, when recording and the lane holds a long note (so a record of a
// chart without long notes stays as it was).
void RecordRelease(PlaySession& s, int32_t lane, double position);
// Sounds the recorded presses the play position has passed, when replaying; a press on a long
// note's start holds it (the lane shows held) until its release or its end.
void ReplayStep(PlaySession& s);

} // namespace zeltra
