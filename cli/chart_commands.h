#pragma once

#include <string>

namespace zeltra::cli {

// Each returns the process exit code.
int RunInfo(const std::string& chartPath);
int RunDump(const std::string& chartPath);
int RunSummary(const std::string& chartPath);

} // namespace zeltra::cli
