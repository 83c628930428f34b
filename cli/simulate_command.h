#pragma once

#include <string>
#include <vector>

namespace zeltra::cli {

// zeltra-cli simulate CHART [--step-ms N] [--speed S] [--user] [--until-ms T]
int RunSimulate(const std::vector<std::string>& args);

} // namespace zeltra::cli
