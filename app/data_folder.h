#pragma once
// Where the program keeps its own files (settings, keys, lists, score log, hand-off file), and
// where it finds what it ships (Rect files, skin, demo chart, icons).

#include <filesystem>
#include <string>
#include <vector>

namespace zeltra {

// The folder of the running executable.
std::filesystem::path ExecutableFolder();

// The executable's folder when it is writable, else $XDG_CONFIG_HOME/zeltrix (by default
// ~/.config/zeltrix), created when missing.
std::filesystem::path DataFolder();

// Where shipped files are looked for, in order: beside the executable, in its "resources"
// folder, and in the build tree's resources folder next to it.
std::vector<std::filesystem::path> ShippedFolders();

// `name` (which may hold sub-folders) in the first of `folders` that has it; in the first folder
// when none has it.
std::filesystem::path FindShipped(const std::string& name,
                                  const std::vector<std::filesystem::path>& folders);

// A shipped file: FindShipped in ShippedFolders.
std::filesystem::path ShippedPath(const std::string& name);

} // namespace zeltra
