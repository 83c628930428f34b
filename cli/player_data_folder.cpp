#include "cli/player_data_folder.h"

#include <cstdlib>
#include <unistd.h>

namespace zeltra::cli {

namespace fs = std::filesystem;

namespace {

fs::path ToolFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : self.parent_path();
}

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
    fs::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        config = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        config = fs::path(home) / ".config";
    else
        config = fs::temp_directory_path();
    return config / "zeltrix";
}

} // namespace zeltra::cli
