#pragma once
// SIGINT and SIGTERM close the main window, so a terminal's Ctrl+C or a session's logout shuts
// the player down in its usual order instead of cutting it off.

#include <functional>

namespace zeltra {

// Installs the handlers; `close` runs on the UI thread once a signal arrived.
void CloseOnQuitSignals(std::function<void()> close);

} // namespace zeltra
