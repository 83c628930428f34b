/*
 * Holds the tool's command summary as one block of text and writes it to the stream the caller
 * picks.
 */
#include "cli/usage.h"

namespace zeltra::cli {

// The stream stays open and a failed write is not reported. The simulate options are spelled out
// both here and in the message ParseArgs prints in cli/simulate_command.cpp; neither is built from
// the other, so a change to one does not reach the second.
void PrintUsage(std::FILE* to) {
    // The literals are joined into a single string, so each line needs its own line feed or the
    // next one runs on behind it. fputs adds none at the end, and it prints a percent sign as it
    // stands, which a printf format would not.
    std::fputs(
        "usage: zeltra-cli COMMAND CHART|FOLDER [--random K|max]\n"
        "       zeltra-cli --help | --version\n"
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
        "  frame CHART --at POS [--size WxH] [--rect FILE] [--hispeed H] [--speed S] [--user]\n"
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

} // namespace zeltra::cli
