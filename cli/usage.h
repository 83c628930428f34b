#pragma once
// The tool's usage text, for --help and for a command line it cannot take.

#include <cstdio>

namespace zeltra::cli {

void PrintUsage(std::FILE* to);

} // namespace zeltra::cli
