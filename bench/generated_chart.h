#pragma once

#include <string>

namespace zeltra::bench {

// A dense chart of about 10000 objects: 999 measures, 100 tempo changes, notes on every note
// channel of both sides and background sounds.
std::string GenerateDenseChart();

// About 10000 objects over 999 measures with a tempo change in every measure (channel 03 and
// channel 08 with #BPMxx in turn), a stop (#STOPxx) in every measure, notes and background
// sounds.
std::string GenerateTimingChart();

} // namespace zeltra::bench
