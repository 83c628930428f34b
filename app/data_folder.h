#pragma once
// Where the program keeps its own files (settings, keys, lists, score log, hand-off file), and
// where it finds what it ships (Rect files, skin, demo chart, icons).

#include <filesystem>
#include <string>

namespace zeltra {

// The folder of the running executable.
std::filesystem::path ExecutableFolder();

// The executable's folder when it is writable, else $XDG_CONFIG_HOME/zeltrix (by default
// ~/.config/zeltrix), created when missing.
std::filesystem::path DataFolder();

// A shipped file: beside the executable, in its "resources" folder, or in the build tree's
// resources folder next to it. The first candidate when none exists.
std::filesystem::path ShippedPath(const std::string& name);

} // namespace zeltra
