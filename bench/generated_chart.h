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

// About 10000 objects over 999 measures naming 1296 sounds by base-36 index (#WAV00 to #WAVZZ):
// notes on every lane of side 1, background sounds, a long-note pair every other measure and an
// invisible note in every measure.
std::string GenerateBase36Chart();

// 2000 long notes (#LNTYPE 1 pairs, four a measure over 500 measures, on the lanes of side 1
// in turn) or, with `taps`, a tap at each of their starts instead.
std::string GenerateLongNoteChart(bool taps);

} // namespace zeltra::bench
