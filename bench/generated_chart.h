#pragma once

#include <string>

namespace zeltra::bench {

// A dense chart of about 10000 objects: 999 measures, 100 tempo changes, notes on every note
// channel of both sides and background sounds.
std::string GenerateDenseChart();

} // namespace zeltra::bench
