#pragma once
// Where the scrolling items of a frame (notes, long-note bodies, bar lines, recorded presses)
// are drawn from: with a visual offset, where the play stood that many ms earlier, so that they
// reach the judgement line that much later. Judging never reads it.

#include "engine/play_session.h"

#include <cstdint>

namespace zeltra {

// The play position VisualOffsetOf(options) ms of the play before the latest reading, found on
// the chart's time line (the offset runs at the play speed; tempo changes and stops hold the
// notes then as they held them there). Offset 0: CurrentPosition itself.
double DrawnPosition(const PlaySession& s);

// The first object a frame drawn at `position` scans: 20 before the first object the play had
// not yet reached there, as the frame step's NextObject would have been.
int32_t ScanStartAt(const Chart& chart, double position);

} // namespace zeltra
