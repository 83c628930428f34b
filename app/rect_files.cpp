/*
 * Searches the given folders for .zxr files and gives each file one name that leads back to it.
 * The search first gathers every relative name under which a file turns up, then tries those
 * names, shortest first, against FindShipped and keeps the first that resolves to the same file.
 */
#include "app/rect_files.h"

#include "playlist/file_search.h"

#include <algorithm>

namespace zeltra {

namespace fs = std::filesystem;

namespace {

bool SameFile(const fs::path& a, const fs::path& b) {
    // With the error code, a path that cannot be checked counts as a different file instead of
    // throwing.
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

} // namespace

std::vector<std::string> RectFileNames(const std::vector<fs::path>& folders) {
    struct Found {
        fs::path file;
        std::vector<std::string> names;
    };
    std::vector<Found> found;
    for (const fs::path& folder : folders) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec))
            continue;
        // The trailing slash is part of the root, so cutting root.size() characters leaves
        // "wide.zxr" and not "/wide.zxr".
        const std::string root = folder.string() + "/";
        std::vector<std::string> FoundFiles;
        SearchFilesRecursive(root, "*.zxr", FoundFiles);
        for (const std::string& path : FoundFiles) {
            // One file can lie under two folders ("resources" is inside the program's folder).
            const auto known = std::find_if(found.begin(), found.end(),
                                            [&](const Found& f) { return SameFile(f.file, path); });
            Found& entry = known != found.end() ? *known : found.emplace_back(Found{path, {}});
            entry.names.push_back(path.substr(root.size()));
        }
    }
    std::vector<std::string> names;
    for (Found& f : found) {
        // A file known as "resources/wide.zxr" and "wide.zxr" is tried as "wide.zxr" first; names
        // of equal length stay in search order.
        std::stable_sort(
            f.names.begin(), f.names.end(),
            [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
        for (const std::string& name : f.names) {
            if (SameFile(FindShipped(name, folders), f.file)) {
                names.push_back(name);
                break;
            }
        }
    }
    return names;
}

} // namespace zeltra
