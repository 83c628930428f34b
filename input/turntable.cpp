/*
 * Follows one axis and reports press and release edges, with the held direction, the last position
 * and the time of the last motion as its state.
 */
#include "input/turntable.h"

namespace zeltra {

namespace {

constexpr int32_t kAxisSpan = 65536;

} // namespace

std::optional<double> Turntable::ReleaseDue() const {
    if (direction_ == 0)
        return std::nullopt;
    return lastMotion_ + timeoutMs_;
}

std::optional<TurntableEdge> Turntable::Idle(double tick) {
    const auto due = ReleaseDue();
    if (!due || tick <= *due)
        return std::nullopt;
    direction_ = 0;
    return TurntableEdge{false, *due};
}

std::optional<TurntableEdge> Turntable::Reset(double tick) {
    last_.reset();
    if (direction_ == 0)
        return std::nullopt;
    direction_ = 0;
    return TurntableEdge{false, tick};
}

std::vector<TurntableEdge> Turntable::Sample(int32_t value, double tick) {
    std::vector<TurntableEdge> edges;
    // A press that timed out ends first, at its due time, so motion after a pause starts a new
    // press.
    if (const auto release = Idle(tick))
        edges.push_back(*release);
    if (!last_) {
        last_ = value;
        return edges;
    }
    // The shorter way round: from 32760 to -32760 the difference is -65520, which becomes 16, a
    // small step forward.
    int32_t delta = value - *last_;
    if (delta > kAxisSpan / 2)
        delta -= kAxisSpan;
    else if (delta < -kAxisSpan / 2)
        delta += kAxisSpan;
    last_ = value;
    // An unchanged value does not renew lastMotion_, so the timeout keeps running.
    if (delta == 0)
        return edges;
    const int direction = delta > 0 ? 1 : -1;
    if (direction_ == -direction)
        edges.push_back({false, tick});
    if (direction_ != direction)
        edges.push_back({true, tick});
    direction_ = direction;
    lastMotion_ = tick;
    return edges;
}

} // namespace zeltra
