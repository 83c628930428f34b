#pragma once
// `zeltra-cli info|dump|summary|scan CHART [--random K|max]`: the commands that only read
// charts, so that the tool answers them without starting a drawing or sound layer.

namespace zeltra::cli {

// True for the commands that draw, sound, simulate a play or keep scores: zeltra-cli-full runs
// them.
bool NeedsFullTool(const char* command);

// Runs a chart command; a bad or unknown command prints the usage. Returns the exit code.
int RunChartCommandLine(int argc, char** argv);

} // namespace zeltra::cli
