#include "cli/player_data_folder.h"

#include "base/user_config_folder.h"
#include "cli/tool_folder.h"

#include <cstdlib>
#include <unistd.h>

namespace zeltra::cli {

namespace fs = std::filesystem;

namespace {

// The player's own folder: installed, it sits beside the tool; in the build tree it is built
// into app/ beside cli/.
fs::path PlayerFolder() {
    const fs::path tool = ToolFolder();
    std::error_code ec;
    if (fs::exists(tool / "zeltra", ec))
        return tool;
    if (const fs::path built = tool.parent_path() / "app"; fs::exists(built / "zeltra", ec))
        return built;
    return tool;
}

} // namespace

fs::path PlayerDataFolder() {
    const fs::path beside = PlayerFolder();
    if (::access(beside.c_str(), W_OK) == 0)
        return beside;
    return UserConfigFolder();
}

} // namespace zeltra::cli
