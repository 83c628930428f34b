#pragma once
// Finds the files a chart names. Charts were written on case-insensitive Windows file systems,
// with "\" or "/" between folders, and their folders are often unpacked with Shift-JIS or CP949
// file names, so a name is matched component by component, ignoring case, against decoded names.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zeltra {

class ChartFileFinder {
public:
    explicit ChartFileFinder(std::filesystem::path folder);

    // The existing regular file that `name` (relative to the folder) refers to, with its real
    // on-disk spelling; nothing when there is none. Never throws.
    std::optional<std::filesystem::path> Find(std::string_view name);

private:
    struct Entry {
        std::string rawName; // bytes as on disk
        std::string name;    // decoded to UTF-8
        bool isDirectory = false;
        bool isFile = false;
    };
    // Case-folded decoded name -> entries: names in their own detected encoding first, then
    // other readings, each group in sorted order of the raw names.
    struct Listing {
        std::unordered_map<std::string, std::vector<Entry>> byName;
        bool complete = false; // the folder could be read
    };

    const Listing& ListingOf(const std::filesystem::path& dir);
    std::optional<std::filesystem::path> MatchComponent(const std::filesystem::path& dir,
                                                        const std::string& component,
                                                        bool wantDirectory);

    std::filesystem::path folder_;
    std::unordered_map<std::string, Listing> listings_;
};

} // namespace zeltra
