#pragma once
// SIGINT and SIGTERM close the main window, so a terminal's Ctrl+C or a session's logout shuts
// the player down in its usual order instead of cutting it off. So does the application's own
// quit request.

#include <QObject>

#include <functional>

namespace zeltra {

// Installs the handlers; `close` runs on the UI thread once a signal arrived.
void CloseOnQuitSignals(std::function<void()> close);

// Installed on the application object: a quit request (QCoreApplication::quit) runs `close`
// before Qt asks the windows to close. Qt gives up the quit when a window refuses its close,
// and the play list window refuses it (it only hides) until the shutdown has unloaded it.
class CloseOnQuitRequest final : public QObject {
public:
    explicit CloseOnQuitRequest(std::function<void()> close) : close_(std::move(close)) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> close_;
};

} // namespace zeltra
