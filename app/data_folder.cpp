/*
 * Applies the shared folder rules to the running executable's folder.
 */
#include "app/data_folder.h"

#include "base/user_config_folder.h"


namespace zeltra {

namespace fs = std::filesystem;

fs::path DataFolder() {
    const fs::path folder = DataFolderOf(ExecutableFolder());
    // With an error code a failed creation throws no filesystem error; the path is returned
    // anyway.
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
