// zeltra-cli: inspect charts from the command line, without a window or a sound device.

#include "cli/chart_commands.h"
#include "cli/device_play.h"
#include "cli/frame_command.h"
#include "cli/random_option.h"
#include "cli/scores_command.h"
#include "cli/simulate_command.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

void PrintUsage(std::FILE* to) {
    std::fputs(
        "usage: zeltra-cli COMMAND CHART|FOLDER [--random K|max]\n"
        "\n"
        "commands:\n"
        "  info CHART     the load's log lines, then the chart's header and length\n"
        "  dump CHART     the compiled chart as one JSON object\n"
        "  summary CHART  the quick header summary a play list shows, as JSON\n"
        "  scan FOLDER    the summary of every chart under FOLDER, one JSON line each,\n"
        "                 in the order a play list adds them\n"
        "  simulate CHART [--step-ms N] [--speed S] [--user] [--presses FILE] [--until-ms T]\n"
        "        [--judge classic|ms] [--judge-offset-ms N]\n"
        "                 a whole demo play (or a user play of a press list) on a manual\n"
        "                 clock, as JSON\n"
        "  render CHART OUT.wav [--speed S]\n"
        "                 the demo play bounced to a 44.1 kHz 16-bit stereo WAV file\n"
        "  play CHART [--speed S]\n"
        "                 the demo play through the speakers (Ctrl+C stops)\n"
        "  frame CHART --at POS [--size WxH] [--rect FILE] [--hispeed H] [--user]\n"
        "        [--demo] [--vline] [--modes hidden,sudden,stealth,reverse,accel,nazo] OUT.png\n"
        "                 one frame of the playfield at position POS, as a PNG picture;\n"
        "                 --fit WxH draws the layout whole, scaled into a WxH picture\n"
        "  scores CHART|FOLDER [--db FILE]\n"
        "                 each chart's best scores from the score database, one JSON line each\n"
        "  scores --import-log LOG --charts FOLDER [--db FILE]\n"
        "                 the plays of an old score log recorded into the score database\n"
        "\n"
        "  --random K     every #RANDOM draw gives the smaller of K and its range\n"
        "  --random max   every draw gives its range; without --random, draws are fresh\n"
        "                 (summary and scan take 1)\n",
        to);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage(stdout);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "simulate") == 0)
        return zeltra::cli::RunSimulate(std::vector<std::string>(argv + 2, argv + argc));
    if (argc >= 2 && std::strcmp(argv[1], "render") == 0)
        return zeltra::cli::RunRender(std::vector<std::string>(argv + 2, argv + argc));
    if (argc >= 2 && std::strcmp(argv[1], "play") == 0)
        return zeltra::cli::RunPlay(std::vector<std::string>(argv + 2, argv + argc));

    if (argc >= 2 && std::strcmp(argv[1], "scores") == 0)
        return zeltra::cli::RunScores(std::vector<std::string>(argv + 2, argv + argc));
    if (argc >= 2 && std::strcmp(argv[1], "frame") == 0)
        return zeltra::cli::RunFrame(std::vector<std::string>(argv + 2, argv + argc));

    std::optional<zeltra::RandomChoice> random;
    if (argc == 5 && std::strcmp(argv[3], "--random") == 0) {
        random = zeltra::cli::ParseRandomOption(argv[4]);
        if (!random)
            return 64;
    } else if (argc != 3) {
        PrintUsage(stderr);
        return 64;
    }
    const std::string command = argv[1];
    const std::string chart = argv[2];
    if (command == "info")
        return zeltra::cli::RunInfo(chart, random.value_or(zeltra::RandomChoice{}));
    if (command == "dump")
        return zeltra::cli::RunDump(chart, random.value_or(zeltra::RandomChoice{}));
    if (command == "summary")
        return zeltra::cli::RunSummary(chart, random.value_or(zeltra::RandomChoice::Fixed(1)));
    if (command == "scan")
        return zeltra::cli::RunScan(chart, random.value_or(zeltra::RandomChoice::Fixed(1)));
    std::fprintf(stderr, "zeltra-cli: unknown command '%s'\n\n", command.c_str());
    PrintUsage(stderr);
    return 64;
}
