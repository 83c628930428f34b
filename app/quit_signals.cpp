/*
 * Turns SIGINT, SIGTERM and Qt's quit event into a call of a close callback. A signal's byte
 * travels through the pipe to a socket notifier, so the callback runs from the event loop and not
 * inside the handler.
 */
#include "app/quit_signals.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace zeltra {

namespace {

// The handler may only write to a pipe; the event loop reads the other end.
int g_signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

} // namespace

void CloseOnQuitSignals(std::function<void()> close) {
    // Non-blocking ends keep the handler from stalling on a full pipe and let the drain loop below
    // stop once the pipe is empty.
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, [close = std::move(close)] {
        char bytes[16];
        // Signals that piled up are drained together and cause one close.
        while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        close();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool CloseOnQuitRequest::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit && close_)
        close_();
    // The event is only observed; Qt goes on with the quit.
    return false;
}

} // namespace zeltra
