#pragma once
// A turntable on an analogue axis, turned into presses of its lane: turning one way is a press
// held while it keeps turning; turning back is a release and a new press; standing still for
// longer than the timeout releases, at the moment the timeout ran out.

#include <cstdint>
#include <optional>
#include <vector>

namespace zeltra {

inline constexpr double kDefaultTurntableTimeoutMs = 100.0;

struct TurntableEdge {
    bool press = false; // a release when false
    double tick = 0.0;  // on the tick counter, in ms
    bool operator==(const TurntableEdge&) const = default;
};

class Turntable {
public:
    explicit Turntable(double timeoutMs = kDefaultTurntableTimeoutMs) : timeoutMs_(timeoutMs) {}

    // The axis read `value` (-32768 to 32767) at `tick`. The first value only sets where the
    // axis stands. An axis that runs past one end comes back at the other: the shorter way
    // round is the motion.
    std::vector<TurntableEdge> Sample(int32_t value, double tick);
    // No new value by `tick`: the release of a turntable that stood still too long, if due.
    std::optional<TurntableEdge> Idle(double tick);
    // The pad went away: a held press comes up at `tick`.
    std::optional<TurntableEdge> Reset(double tick);

    void SetTimeout(double ms) { timeoutMs_ = ms; }
    bool Pressed() const { return direction_ != 0; }
    // When a held press comes up if the axis stays still, or nothing when none is held.
    std::optional<double> ReleaseDue() const;

private:
    double timeoutMs_;
    std::optional<int32_t> last_;
    int direction_ = 0; // the held press's direction, 0 for none
    double lastMotion_ = 0.0;
};

} // namespace zeltra
