/*
 * Sorts the tool's commands by name and runs those that only read charts, handing each the chart
 * path and the choice for random branches. Argument errors and unknown commands return 64;
 * otherwise the exit code is that of the command.
 */
#include "cli/chart_command_line.h"

#include "cli/chart_commands.h"
#include "cli/random_option.h"
#include "cli/usage.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace zeltra::cli {

bool NeedsFullTool(const char* command) {
    for (const char* full : {"simulate", "render", "play", "frame", "scores"})
        if (std::strcmp(command, full) == 0)
            return true;
    return false;
}

int RunChartCommandLine(int argc, char** argv) {
    std::optional<RandomChoice> random;
    // The option is accepted only after the chart: five arguments with --random as the fourth, or
    // else exactly three.
    if (argc == 5 && std::strcmp(argv[3], "--random") == 0) {
        random = ParseRandomOption(argv[4]);
        if (!random)
            return 64;
    } else if (argc != 3) {
        PrintUsage(stderr);
        return 64;
    }
    const std::string command = argv[1];
    const std::string chart = argv[2];
    if (command == "info")
        return RunInfo(chart, random.value_or(RandomChoice{}));
    if (command == "dump")
        return RunDump(chart, random.value_or(RandomChoice{}));
    // Without --random, summary and scan use a fixed choice, so the draw does not vary between
    // runs.
    if (command == "summary")
        return RunSummary(chart, random.value_or(RandomChoice::Fixed(1)));
    if (command == "scan")
        return RunScan(chart, random.value_or(RandomChoice::Fixed(1)));
    std::fprintf(stderr, "zeltra-cli: unknown command '%s'\n\n", command.c_str());
    PrintUsage(stderr);
    return 64;
}

} // namespace zeltra::cli
