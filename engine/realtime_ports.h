#pragma once
// The real clock: milliseconds of the steady clock since the program started, as a wrapping
// 32-bit tick counter, and a plain thread sleep.

#include "engine/engine_ports.h"

#include <chrono>

namespace zeltra {

class SteadyTicks final : public TickSource {
public:
    int32_t Ticks() override {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start_)
                            .count();
        return static_cast<int32_t>(static_cast<uint32_t>(ms));
    }
    // The same clock with its fraction, before it wraps: Ticks() is this, floored and wrapped.
    double Milliseconds() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
            .count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class ThreadSleeper final : public Sleeper {
public:
    void Sleep(int32_t ms) override;
};

} // namespace zeltra
