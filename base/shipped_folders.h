#pragma once
// Where a program finds what ships with it (Rect files, skin, demo chart, icons): beside itself
// in the build tree, or in the share/zeltrix folder of an installed prefix.

#include <filesystem>
#include <string>
#include <vector>

namespace zeltra {

// The folder of the running executable (the working folder when that cannot be told).
std::filesystem::path ExecutableFolder();

// In order: `programFolder` itself, its "resources" folder, the build tree's resources folder
// next to it, and the installed <prefix>/share/zeltrix of a program in <prefix>/bin.
std::vector<std::filesystem::path> ShippedFoldersBeside(const std::filesystem::path& programFolder);

// `name` (which may hold sub-folders) in the first of `folders` that has it; in the first folder
// when none has it.
std::filesystem::path FindShipped(const std::string& name,
                                  const std::vector<std::filesystem::path>& folders);

} // namespace zeltra
