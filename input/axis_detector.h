#pragma once
// Which axis the user turned, for binding by motion: every axis rests where it stood when
// watching began or at the last bind, and the one that moved farthest from its rest, past a
// clear threshold, is the one. Axes at rest and their noise never get that far. A stick that
// was bound and springs back towards where it stood before is its release, no new input.

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace zeltra {

// An eighth of a turntable's turn, a quarter of a stick's way to one end.
inline constexpr int32_t kAxisTurnThreshold = 8192;

struct TurnedAxis {
    int pad = 0; // the pad's number
    int axis = 0;
    int direction = 0; // +1 or -1: the way it moved
    bool operator==(const TurnedAxis&) const = default;
};

class AxisDetector {
public:
    // The axis reads `value`; its first value is where it rests.
    void Sample(int pad, int axis, int32_t value);
    // The axis that moved farthest past the threshold since the rest, or nothing.
    std::optional<TurnedAxis> Turned();
    // After a bind: every axis rests where it stands now; `bound`, when it was an axis,
    // remembers where it stood before, for its way back.
    void Settle(const std::optional<TurnedAxis>& bound);
    void ForgetPad(int pad);
    void Forget() { axes_.clear(); }

private:
    struct Axis {
        int32_t rest = 0;
        int32_t value = 0;
        // Set while a bound axis is away from where it stood before it was bound.
        std::optional<int32_t> home;
        int boundDirection = 0;
    };
    std::map<std::pair<int, int>, Axis> axes_;
};

} // namespace zeltra
