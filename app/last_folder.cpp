#include "app/last_folder.h"

#include <filesystem>

namespace zeltra {

namespace fs = std::filesystem;

void LastFolder::ChartOpened(const std::string& chartPath) {
    if (chartPath.empty())
        return;
    std::error_code ec;
    // A relative path is taken where it was opened, not where the next dialog runs.
    const fs::path chart = fs::absolute(chartPath, ec);
    if (!ec && chart.has_parent_path())
        folder_ = chart.parent_path().string();
}

std::string LastFolder::StartFolder() const {
    std::error_code ec;
    if (!folder_.empty() && fs::is_directory(folder_, ec))
        return folder_;
    const fs::path current = fs::current_path(ec);
    return ec ? std::string() : current.string();
}

} // namespace zeltra
