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

// playStartTimer: 1 ms, disabled at start; its tick runs `tick`. The tick runs the load and
// the play, which let events run; a request among them arms the timer again. Qt treats that as
// a new timer and would tick it right there, a load or a play inside the one still running: a
// tick due while `tick` runs is dropped instead, and the timer stays armed for after it.
class QtRequestTimer final : public RequestTimer {
public:
    explicit QtRequestTimer(std::function<void()> tick);
    void Enable() override { timer_.start(); }
    void Disable() override { timer_.stop(); }
    bool IsEnabled() const { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> tick_;
    bool ticking_ = false;
};

} // namespace zeltra
