#include "app/data_folder.h"

#include "base/user_config_folder.h"

#include <cstdlib>
#include <unistd.h>

namespace zeltra {

namespace fs = std::filesystem;

fs::path ExecutableFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : self.parent_path();
}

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
    const fs::path folder = ExecutableFolder();
    return {folder, folder / "resources", folder.parent_path() / "resources"};
}

fs::path FindShipped(const std::string& name, const std::vector<fs::path>& folders) {
    for (const fs::path& folder : folders) {
        std::error_code ec;
        if (const fs::path candidate = folder / name; fs::exists(candidate, ec))
            return candidate;
    }
    return folders.empty() ? fs::path(name) : folders.front() / name;
}

fs::path ShippedPath(const std::string& name) {
    return FindShipped(name, ShippedFolders());
}

} // namespace zeltra
