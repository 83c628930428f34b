#pragma once

#include "chart/random_branches.h"

#include <string>

namespace zeltra::cli {

// Each returns the process exit code.
// Without a choice, info and dump draw afresh and summary takes the first of every draw.
int RunInfo(const std::string& chartPath, RandomChoice random = {});
int RunDump(const std::string& chartPath, RandomChoice random = {});
int RunSummary(const std::string& chartPath, RandomChoice random = RandomChoice::Fixed(1));

} // namespace zeltra::cli
