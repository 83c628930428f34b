/*
 * Chooses where the user's files go from the environment, the folder layout and write access.
 */
#include "base/user_config_folder.h"

#include <cstdlib>
#include <unistd.h>

namespace zeltra {

std::filesystem::path UserConfigFolder() {
    std::filesystem::path config;
    // A variable set to "" counts as unset; otherwise the result would be a relative "zeltrix".
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        config = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        config = std::filesystem::path(home) / ".config";
    else
        config = std::filesystem::temp_directory_path();
    return config / "zeltrix";
}

std::filesystem::path DataFolderOf(const std::filesystem::path& programFolder) {
    std::error_code ec;
    const bool installed =
        programFolder.filename() == "bin" &&
        std::filesystem::is_directory(programFolder.parent_path() / "share" / "zeltrix", ec);
    // Root passes the write test almost anywhere, so write access alone cannot rule out an
    // installed folder.
    if (!installed && ::access(programFolder.c_str(), W_OK) == 0)
        return programFolder;
    return UserConfigFolder();
}

} // namespace zeltra
