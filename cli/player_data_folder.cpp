#include "cli/player_data_folder.h"

#include "base/user_config_folder.h"
#include "cli/tool_folder.h"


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
    return DataFolderOf(PlayerFolder());
}

} // namespace zeltra::cli
