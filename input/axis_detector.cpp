/*
 * Tells a deliberate turn of an axis from noise and from a bound stick springing back. Sample
 * feeds in values, Turned picks the farthest mover, and Settle has to follow a bind, or the next
 * Turned reports the same turn again. Turned also moves rests and clears homes as it looks.
 */
#include "input/axis_detector.h"

#include <cstdlib>

namespace zeltra {

void AxisDetector::Sample(int pad, int axis, int32_t value) {
    const auto [found, added] = axes_.try_emplace({pad, axis});
    if (added)
        found->second.rest = value;
    found->second.value = value;
}

std::optional<TurnedAxis> AxisDetector::Turned() {
    std::optional<TurnedAxis> turned;
    int64_t farthest = 0;
    for (auto& [key, a] : axes_) {
        const int64_t moved = int64_t{a.value} - a.rest;
        if (std::llabs(moved) <= kAxisTurnThreshold)
            continue;
        const int direction = moved > 0 ? 1 : -1;
        // Bound at 20000 from a home of 0, a stick falling to 10000 rests there and keeps its
        // home; at 500 the home is cleared. At -9000 it is past home by more than 8192 and counts
        // as a new turn.
        if (a.home && direction == -a.boundDirection) {
            // On its way back: not yet past where it stood before by the threshold.
            const int64_t beyondHome = (int64_t{a.value} - *a.home) * a.boundDirection;
            if (beyondHome > -kAxisTurnThreshold) {
                a.rest = a.value;
                if (std::llabs(beyondHome) <= kAxisTurnThreshold)
                    a.home.reset();
                continue;
            }
        }
        if (std::llabs(moved) > farthest) {
            farthest = std::llabs(moved);
            turned = TurnedAxis{key.first, key.second, direction};
        }
    }
    return turned;
}

void AxisDetector::Settle(const std::optional<TurnedAxis>& bound) {
    for (auto& [key, a] : axes_) {
        if (bound && key == std::pair{bound->pad, bound->axis}) {
            // Moved on the same way: still the first rest is where it springs back to.
            if (!a.home || a.boundDirection != bound->direction)
                a.home = a.rest;
            a.boundDirection = bound->direction;
        }
        // Comes after home is taken, which needs the old rest.
        a.rest = a.value;
    }
}

void AxisDetector::ForgetPad(int pad) {
    std::erase_if(axes_, [&](const auto& entry) { return entry.first.first == pad; });
}

} // namespace zeltra
