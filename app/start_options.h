#pragma once
// What main() hands the program besides its command line. Tests leave the defaults: nothing is
// read from or written to the user's settings, nothing listens, nobody is asked.

#include "app/data_folder.h"

#include <QString>

#include <filesystem>

namespace zeltra {

class InstanceHandoff;
class SaveFailureNotice;

struct StartOptions {
    // Where the settings' neighbours live (key file, default list, score log, hand-off file);
    // tests give each run its own.
    std::filesystem::path dataFolder = DataFolder();
    // The settings file; empty: none is read or written.
    std::filesystem::path settingsFile;
    // The editor link's socket; empty: nothing listens.
    QString linkSocket;
    // The single-instance hand-off; null: later starts have nobody to hand their lines to.
    InstanceHandoff* handoff = nullptr;
    // Asks the user at exit about files that could not be saved; null: the failures are only
    // logged.
    SaveFailureNotice* saveNotice = nullptr;
};

} // namespace zeltra
