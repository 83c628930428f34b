#pragma once
// The seek bar holds signed 16-bit values. A chart whose last object lies beyond 32767 units
// is mapped onto it in steps of whole units, so that every value of the bar names a real
// position of the chart: position = value x Unit.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zeltra {

struct SeekBarScale {
    int32_t Unit = 1;         // chart units per step of the bar
    int16_t Maximum = 32767;  // the bar's maximum: the last object's position in steps

    // The scale for a chart whose last object is at `lastPosition`.
    static SeekBarScale ForLength(double lastPosition) {
        SeekBarScale scale;
        scale.Maximum = 0;
        if (!(lastPosition > 0))
            return scale;
        const double last = std::min(lastPosition, 2147483647.0);
        scale.Unit = std::max<int32_t>(1, static_cast<int32_t>(std::ceil(last / 32767.0)));
        scale.Maximum = static_cast<int16_t>(std::nearbyint(last / scale.Unit));
        return scale;
    }

    double ToPosition(int16_t value) const { return double(value) * Unit; }

    // The bar value nearest to `position`, within 0 and the maximum.
    int16_t ToValue(double position) const {
        if (!(position > 0))
            return 0;
        const double steps = std::nearbyint(position / Unit);
        return static_cast<int16_t>(std::min<double>(steps, Maximum));
    }
};

} // namespace zeltra
