#pragma once
// Waiting in the window tests: events run until a condition holds, with a deadline, never for a
// fixed time (the machines that run the tests are loaded).

#include <QApplication>

#include <chrono>
#include <functional>

namespace zeltra::test {

// Lets events run until `done` holds; false when `ms` pass first.
inline bool WaitFor(const std::function<bool()>& done, int ms = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace zeltra::test
