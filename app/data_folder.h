#pragma once
// Where the program keeps its own files (settings, keys, lists, score log, hand-off file), and
// where it finds what it ships (Rect files, skin, demo chart, icons).

#include "base/shipped_folders.h"

#include <filesystem>
#include <string>
#include <vector>

namespace zeltra {

// The executable's folder when it is writable and not an installed one, else
// $XDG_CONFIG_HOME/zeltrix (by default ~/.config/zeltrix), created when missing (DataFolderOf).
std::filesystem::path DataFolder();

// Where shipped files are looked for: ShippedFoldersBeside the executable.
std::vector<std::filesystem::path> ShippedFolders();

// A shipped file: FindShipped in ShippedFolders.
std::filesystem::path ShippedPath(const std::string& name);

} // namespace zeltra
