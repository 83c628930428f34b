#pragma once

#include <string>
#include <vector>

namespace zeltra::cli {

// zeltra-cli simulate CHART [--step-ms N] [--speed S] [--user] [--until-ms T] [--presses FILE]
//     [--random K|max] [--ln-mode ln|cn|hcn] [--judge classic|ms] [--judge-offset-ms N]
int RunSimulate(const std::vector<std::string>& args);

} // namespace zeltra::cli
