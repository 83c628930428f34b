#pragma once
// When an input event happened, on the tick clock. The window system stamps each event with
// milliseconds of a clock of its own; the smallest gap seen lately between a stamp and the
// moment its event was handled is the best guess at how the two clocks stand, since an event
// can only wait, never arrive early.

#include <array>
#include <cstdint>
#include <optional>

namespace zeltra {

class EventTimeMap {
public:
    // `stampMs`: the event's stamp; `nowMs`: the tick clock as it is handled. Nothing for an
    // unstamped event (0: one the program made itself); never after `nowMs`.
    std::optional<double> TickOf(uint64_t stampMs, double nowMs);

    // Gaps remembered: enough to find an event that hardly waited among a burst that did.
    static constexpr int kHistory = 32;
    // A gap this far from the others: the stamp clock was reset or wrapped; start anew.
    static constexpr double kJumpMs = 10000;

private:
    std::array<double, kHistory> gaps_{};
    int count_ = 0;
    int next_ = 0;
};

} // namespace zeltra
