#pragma once

#include "chart/chart.h"

namespace zeltra {

// In-place quicksort by Position without recursion (median-of-three pivot, Hoare partition).
// At one position, tempo changes come first and stops last, so that a stop holds at the tempo
// in force there and the sounds at its position start when it begins. Otherwise not stable:
// the order it leaves other objects at one position in is part of how a chart plays, so the
// exact steps must not change.
void SortObjectsByPosition(ChartObject* objects, int32_t count);

} // namespace zeltra
