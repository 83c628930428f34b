/*
 * Finds shipped files by building a list of candidate folders from the program's own folder and
 * probing them in order.
 */
#include "base/shipped_folders.h"

namespace zeltra {

namespace fs = std::filesystem;

fs::path ExecutableFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : self.parent_path();
}

std::vector<fs::path> ShippedFoldersBeside(const fs::path& programFolder) {
    const fs::path up = programFolder.parent_path();
    // For "/opt/z/bin" the last two are "/opt/z/resources" and "/opt/z/share/zeltrix".
    return {programFolder, programFolder / "resources", up / "resources", up / "share" / "zeltrix"};
}

fs::path FindShipped(const std::string& name, const std::vector<fs::path>& folders) {
    for (const fs::path& folder : folders) {
        std::error_code ec;
        if (const fs::path candidate = folder / name; fs::exists(candidate, ec))
            return candidate;
    }
    // This path failed the test above; with no folders, the bare name is relative to the working
    // folder.
    return folders.empty() ? fs::path(name) : folders.front() / name;
}

} // namespace zeltra
