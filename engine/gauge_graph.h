#pragma once
// The groove gauge over a play, for the result view: a fixed set of points filled as the play
// goes, so a step never allocates.

#include "engine/play_session.h"

namespace zeltra {

// Start of play: the span runs from where the clock stands to the chart's last object; point 0
// is the starting gauge.
void BeginGaugeGraph(PlaySession& s);
// Fills every point the play has reached by the clock's latest reading with the gauge now.
void SampleGaugeGraph(PlaySession& s);
// End of play: the points not reached, and the last one, take the gauge the play ended with.
void EndGaugeGraph(PlaySession& s);

} // namespace zeltra
