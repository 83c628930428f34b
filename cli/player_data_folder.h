#pragma once
// Where the player keeps its files, found the way the player finds it, but only looked at: the
// tool never creates the folder or anything in it.

#include <filesystem>

namespace zeltra::cli {

// The player's folder (beside the tool, or the build tree's app/ folder beside cli/) when it is
// writable, else $XDG_CONFIG_HOME/zeltrix (by default ~/.config/zeltrix).
std::filesystem::path PlayerDataFolder();

} // namespace zeltra::cli
