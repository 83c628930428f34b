#pragma once
// Measure lengths (channel 02) and where each measure starts, exactly, in position units.

#include "chart/chart.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace zeltra {

class MeasureGrid {
public:
    // Measures 0 to 1024; a measure outside the table has length 1.0.
    static constexpr int32_t kTableSize = 1025;

    // Lengths beyond a billion measures are taken for garbage: they would overflow positions.
    static constexpr double kLongestLength = 1e9;

    void SetLength(int32_t measure, double length) {
        if (InTable(measure) && std::fabs(length) <= kLongestLength)
            lengths_[static_cast<size_t>(measure)] = length;
    }

    // Lengths never set (or set to 0) become 1.0; then every measure's start is summed.
    void Complete() {
        double start = 0;
        for (size_t m = 0; m < lengths_.size(); ++m) {
            if (lengths_[m] == 0)
                lengths_[m] = 1.0;
            starts_[m] = start;
            start += kUnitsPerMeasure * lengths_[m];
        }
    }

    double Length(int32_t measure) const {
        return InTable(measure) ? lengths_[static_cast<size_t>(measure)] : 1.0;
    }

    double Start(int32_t measure) const {
        if (InTable(measure))
            return starts_[static_cast<size_t>(measure)];
        if (measure < 0)
            return double(measure) * kUnitsPerMeasure;
        return starts_.back() + Length(kTableSize - 1) * kUnitsPerMeasure +
               double(measure - kTableSize) * kUnitsPerMeasure;
    }

    // `fraction` of the measure in (pair i of n: i / n), scaled by the measure's length.
    double PositionOf(int32_t measure, double fraction) const {
        return Start(measure) + fraction * (kUnitsPerMeasure * Length(measure));
    }

private:
    static bool InTable(int32_t measure) { return measure >= 0 && measure < kTableSize; }

    std::array<double, kTableSize> lengths_{};
    std::array<double, kTableSize> starts_{};
};

} // namespace zeltra
