#pragma once
// The units of a chart's positions and how they turn into time. Every layer counts in these.

#include <cstdint>

namespace zeltra {

// 192 units to a measure of length 1.0, 48 to a beat.
inline constexpr int32_t kUnitsPerMeasure = 192;
inline constexpr int32_t kUnitsPerBeat = kUnitsPerMeasure / 4;
// One unit lasts this many milliseconds at 1 BPM: 60000 ms / 48 units.
inline constexpr double kMsPerUnitAtOneBpm = 60000.0 / kUnitsPerBeat;

// Units per millisecond at `bpm`.
inline constexpr double UnitsPerMsAt(double bpm) {
    return bpm / kMsPerUnitAtOneBpm;
}

} // namespace zeltra
