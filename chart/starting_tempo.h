#pragma once
// The tempo a chart starts at. Many charts give no #BPM (or 0, or one that does not read);
// they play at 130 BPM, the tempo BMS players assume for them, while the header keeps what
// the file wrote. The clock, the tempo map, the length and the summary all ask here.

#include "chart/chart.h"

#include <cmath>

namespace zeltra {

// Whether the header's Bpm is a tempo to play at.
inline bool HasPlayableBpm(const ChartSummary& header) {
    return header.Bpm > 0 && std::isfinite(header.Bpm);
}

// The header's Bpm when it is above 0, else kDefaultBpm.
inline double StartingTempo(const ChartSummary& header) {
    return HasPlayableBpm(header) ? double(header.Bpm) : kDefaultBpm;
}

} // namespace zeltra
