// zeltra-cli: inspect charts from the command line, without a window or a sound device. The
// chart commands run here, with the chart readers alone; the drawing, sound and score commands
// run in zeltra-cli-full, so that a quick look at a chart never loads Qt or SDL.

#include "cli/chart_command_line.h"
#include "cli/full_tool_launch.h"
#include "cli/usage.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        zeltra::cli::PrintUsage(stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("zeltra-cli " ZELTRA_VERSION);
        return 0;
    }
    if (argc >= 2 && zeltra::cli::NeedsFullTool(argv[1]))
        return zeltra::cli::RunInFullTool(argc, argv);
    return zeltra::cli::RunChartCommandLine(argc, argv);
}
