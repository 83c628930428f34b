/*
 * Carries the engine's event pumping and timing on Qt's event loop, so the timers' callbacks run
 * only while that loop is processing events.
 */
#include "app/qt_ports.h"

#include <QCoreApplication>

namespace zeltra {

void QtEventPump::PumpEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QtPeriodicTimer::QtPeriodicTimer() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (procedure_)
            procedure_();
    });
}

void QtPeriodicTimer::Start(int32_t intervalMs, std::function<void()> procedure) {
    procedure_ = std::move(procedure);
    timer_.start(intervalMs);
}

void QtPeriodicTimer::Stop() {
    timer_.stop();
}

QtRequestTimer::QtRequestTimer(std::function<void()> tick) : tick_(std::move(tick)) {
    timer_.setInterval(1);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // A tick may let events run, which can bring this timeout again before it returns. Such a
        // timeout is dropped; the timer repeats, so a later one serves.
        if (!tick_ || ticking_)
            return;
        ticking_ = true;
        tick_();
        ticking_ = false;
    });
}

} // namespace zeltra
