#pragma once

#include "engine/play_session.h"

namespace zeltra {

// Plays the chart from where the preceding seek left the clock until every object has passed
// (and, in a scored play, every note has been judged) or a stop is requested, waits for the
// sounds, and writes the results of a scored play.
// Runs on the UI thread and pumps events on every pass.
void PlayLoop(PlaySession& s);

// Puts the final score of a scored play back on the status line, after whatever the end of the
// play wrote there; nothing after any other play.
void ShowPlayResult(PlaySession& s);

// The 10-ms timer's procedure: eases the drawn gauges and steps play between passes.
void PlayTimerProcedure(PlaySession& s);

} // namespace zeltra
