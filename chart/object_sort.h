#pragma once

#include "chart/chart.h"

namespace zeltra {

// In-place quicksort by Position without recursion (median-of-three pivot, Hoare partition).
// Not stable: the order it leaves equal positions in is part of how a chart plays, so the
// exact steps must not change. It runs on the positions in eighths of a unit; neighbours
// closer than that are then put in their exact order. Last, at each position, tempo changes
// move to the front and stops to the end (the rest keeps its order), so that a stop holds at
// the tempo in force there and the sounds at its position start when it begins.
void SortObjectsByPosition(ChartObject* objects, int32_t count);

} // namespace zeltra
