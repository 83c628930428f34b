#include "base/user_config_folder.h"

#include <cstdlib>

namespace zeltra {

std::filesystem::path UserConfigFolder() {
    std::filesystem::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        config = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        config = std::filesystem::path(home) / ".config";
    else
        config = std::filesystem::temp_directory_path();
    return config / "zeltrix";
}

} // namespace zeltra
