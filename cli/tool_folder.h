#pragma once
// The folder of zeltra-cli as the user started it. zeltra-cli-full is installed apart
// (libexec/zeltrix), so it is told that folder; the shipped files and the player's folder are
// found from there.

#include <filesystem>

namespace zeltra::cli {

// Set by zeltra-cli for the program it hands a command to.
inline constexpr const char* kToolFolderVariable = "ZELTRA_CLI_FOLDER";

// $ZELTRA_CLI_FOLDER when set, else the running executable's folder.
std::filesystem::path ToolFolder();

} // namespace zeltra::cli
