/*
 * Remembers recent gaps between handling time and stamp, and places a stamp on the tick clock by
 * adding the smallest one.
 */
#include "app/event_time_map.h"

#include <algorithm>
#include <cmath>

namespace zeltra {

std::optional<double> EventTimeMap::TickOf(uint64_t stampMs, double nowMs) {
    if (stampMs == 0 || !std::isfinite(nowMs))
        return std::nullopt;
    const double gap = nowMs - static_cast<double>(stampMs);
    const auto begin = gaps_.begin();
    const auto end = begin + count_;
    if (count_ > 0) {
        const auto [low, high] = std::minmax_element(begin, end);
        if (gap < *low - kJumpMs || gap > *high + kJumpMs)
            count_ = next_ = 0;
    }
    gaps_[static_cast<size_t>(next_)] = gap;
    next_ = (next_ + 1) % kHistory;
    count_ = std::min(count_ + 1, kHistory);
    // The current gap is already stored, so the minimum cannot exceed it. With gaps 130 and 100,
    // stamp 1000 maps to 1100.
    const double smallest = *std::min_element(begin, begin + count_);
    return static_cast<double>(stampMs) + smallest;
}

} // namespace zeltra
