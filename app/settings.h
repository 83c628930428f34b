#pragma once
// LoadSettings and SaveSettings: the settings file read into the option fields and the windows
// once at start-up, and written back from them once at shutdown. While the program runs the
// option fields alone count; nothing else touches the file.
//
// Loading pushes every value into its control under ApplyingSettings, so the controls' own
// handlers keep the interlocks between options as a user's clicks would; the guarded handlers
// (display, note-modifier and DEMO boxes) wait, and the display boxes are read back once at the
// end.

#include "app/last_folder.h"
#include "app/main_window.h"
#include "app/window_state.h"
#include "config/settings_values.h"
#include "engine/play_options.h"

#include <filesystem>
#include <optional>
#include <string>

class QWidget;

namespace zeltra {

struct SettingsTarget {
    MainWindow& window;
    PlayOptions& options;
    WindowState& state;
    // The play list window; without one, its section of the file stays as it is.
    QWidget* playList = nullptr;
    // Where the file dialogs start; without one, its key stays as it is.
    LastFolder* lastFolder = nullptr;
};

// "zeltrix.ini" in the program's data folder.
std::filesystem::path SettingsFilePath();

// Why the settings file at `file` is none the program can use: it cannot be read, or it holds
// none of the four sections (a file cut to nothing, or garbage). Nothing when it can be used, is
// missing or is no regular file.
std::optional<std::string> UnusableSettingsFile(const std::filesystem::path& file);

// Reads `file` (a missing or unreadable one gives a first run's values) into the windows, the
// option fields and the controls. Never fails.
void LoadSettings(const SettingsTarget& target, const std::filesystem::path& file);
// Writes the options and the window geometry into `file`, keeping every line it does not own.
// False when the file could not be written (the old one then stays as it was).
bool SaveSettings(const SettingsTarget& target, const std::filesystem::path& file);

// The two halves that touch widgets: values into the windows and controls, and back.
void ApplySettings(const SettingsTarget& target, const SettingsValues& values);
SettingsValues CurrentSettings(const SettingsTarget& target);

} // namespace zeltra
