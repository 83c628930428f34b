#pragma once

#include "chart/chart.h"
#include "chart/random_branches.h"

#include <cstdio>

#include <string>

namespace zeltra::cli {

// Each returns the process exit code.
// Without a choice, info and dump draw afresh and summary takes the first of every draw.
int RunInfo(const std::string& chartPath, RandomChoice random = {});
int RunDump(const std::string& chartPath, RandomChoice random = {});
int RunSummary(const std::string& chartPath, RandomChoice random = RandomChoice::Fixed(1));
// The summary of every chart under `folder`, one JSON line each, in the order a play list adds
// them, read by the list's own threaded reader.
int RunScan(const std::string& folder, RandomChoice random = RandomChoice::Fixed(1),
            std::FILE* out = stdout);

// The twelve fields of a play list's entry as one JSON object; `summary` and every scan line
// add the details after them.
std::string SummaryJson(const ChartSummary& header, const ChartDetails* details = nullptr);

} // namespace zeltra::cli
