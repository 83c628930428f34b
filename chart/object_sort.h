#pragma once

#include "chart/chart.h"

namespace zeltra {

// In-place quicksort by Position without recursion (median-of-three pivot, Hoare partition).
// Not stable: the order it leaves equal positions in is part of how a chart plays, so the
// exact steps must not change.
void SortObjectsByPosition(ChartObject* objects, int32_t count);

} // namespace zeltra
