#pragma once
// The long notes of a frame: each one's body from its head to its tail, lit while its lane's key
// holds it, and its tail picture. Drawn before the notes, so that heads and bar lines lie on top.
//
// The body follows the notes' rules at both of its ends: Hidden and Sudden cut it where they
// would hide a note (Stealth hides it whole), Accel and Nazo move each end as they move a note,
// Reverse turns it over, and it stops at the field's edges. A long note whose head has passed is
// drawn from the judgement line up to its tail: lit while held; unheld (missed, or let go) it
// keeps scrolling down past the line like any note, unlit.

#include "render/frame_context.h"

namespace zeltra {

// Visits Chart::LongNotes, so that a long note whose start lies long before the frame's object
// scan is still found while its end is ahead.
void DrawLongNotes(FrameContext& f);

} // namespace zeltra
