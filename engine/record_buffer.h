#pragma once
// Recording the user's key presses during a play and replaying them on later plays.

#include "engine/play_session.h"

namespace zeltra {

// Re-creates the buffer with its 10001 empty entries and no presses.
void ResetRecordBuffer(RecordState& record);
// One press of a play key on `lane` (a note channel) when the play stood at `position`, when
// recording.
void RecordPress(PlaySession& s, int32_t lane, double position);
// Sounds the recorded presses the play position has passed, when replaying.
void ReplayStep(PlaySession& s);

} // namespace zeltra
