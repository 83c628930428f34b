#pragma once
// The engine's event pump and timers on Qt.

#include "engine/engine_ports.h"
#include "engine/play_controller.h"

#include <QTimer>

#include <functional>

namespace zeltra {

class QtEventPump final : public EventPump {
public:
    void PumpEvents() override;
};

// A window timer with its own procedure. Qt never re-enters a timer's handler from its own
// timer: a tick due while the procedure runs (and pumps events) is dropped.
class QtPeriodicTimer final : public PeriodicTimer {
public:
    QtPeriodicTimer();
    void Start(int32_t intervalMs, std::function<void()> procedure) override;
    void Stop() override;
    bool IsActive() const { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> procedure_;
};

// playStartTimer: 1 ms, disabled at start; its tick runs `tick`.
class QtRequestTimer final : public RequestTimer {
public:
    explicit QtRequestTimer(std::function<void()> tick);
    void Enable() override { timer_.start(); }
    void Disable() override { timer_.stop(); }
    bool IsEnabled() const { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> tick_;
};

} // namespace zeltra
