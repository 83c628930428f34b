#pragma once
// The quick header read a play list makes per chart: header fields and an estimated length,
// without compiling the chart or loading anything it names.

#include "chart/chart.h"
#include "chart/random_branches.h"

#include <string>

namespace zeltra {

// Fills `entry` from the chart at `path`. Returns false (and changes nothing) when the file
// cannot be read. Fields whose lines are missing or do not convert keep their values.
// Random branches are read as `random` draws them: by default the first of each, so that a
// list always shows the same reading.
bool loadBMS(const std::string& path, ChartSummary& entry,
             RandomChoice random = RandomChoice::Fixed(1));
// The same, and the lines a list does not keep into `details` (fields whose lines are missing
// keep their values there too).
bool loadBMS(const std::string& path, ChartSummary& entry, ChartDetails& details,
             RandomChoice random = RandomChoice::Fixed(1));

} // namespace zeltra
