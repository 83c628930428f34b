#pragma once
// The offline bounce and real-time playback of a chart in demo mode, on the sound device.

#include <string>
#include <vector>

namespace zeltra::cli {

// zeltra-cli render CHART OUT.wav [--speed S]
int RunRender(const std::vector<std::string>& args);
// zeltra-cli play CHART [--speed S]
int RunPlay(const std::vector<std::string>& args);

} // namespace zeltra::cli
