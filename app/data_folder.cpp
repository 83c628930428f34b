#include "app/data_folder.h"

#include "base/user_config_folder.h"

#include <cstdlib>
#include <unistd.h>

namespace zeltra {

namespace fs = std::filesystem;

fs::path DataFolder() {
    const fs::path beside = ExecutableFolder();
    if (::access(beside.c_str(), W_OK) == 0)
        return beside;
    const fs::path folder = UserConfigFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

std::vector<fs::path> ShippedFolders() {
    return ShippedFoldersBeside(ExecutableFolder());
}

fs::path ShippedPath(const std::string& name) {
    return FindShipped(name, ShippedFolders());
}

} // namespace zeltra
