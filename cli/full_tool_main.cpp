// zeltra-cli-full: every command of zeltra-cli, the drawing and sound ones included. zeltra-cli
// runs the chart commands itself and hands the others here.

#include "cli/chart_command_line.h"
#include "cli/device_play.h"
#include "cli/frame_command.h"
#include "cli/scores_command.h"
#include "cli/simulate_command.h"
#include "cli/usage.h"

#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        zeltra::cli::PrintUsage(stdout);
        return 0;
    }
    if (argc < 2)
        return zeltra::cli::RunChartCommandLine(argc, argv);
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "simulate")
        return zeltra::cli::RunSimulate(args);
    if (command == "render")
        return zeltra::cli::RunRender(args);
    if (command == "play")
        return zeltra::cli::RunPlay(args);
    if (command == "scores")
        return zeltra::cli::RunScores(args);
    if (command == "frame")
        return zeltra::cli::RunFrame(args);
    return zeltra::cli::RunChartCommandLine(argc, argv);
}
